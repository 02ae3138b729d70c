/// Menus and toolbars made from commands.
#pragma once

#include <QMenu>
#include <QToolBar>

#include "platform/commands/window_layout.h"

class QMenuBar;

namespace vorna {

class CommandRouter;

/// Each time it opens it shows its commands' present states and keys. Commands that nothing
/// handles in the active window are left out.
class CommandMenu : public QMenu {
public:
    CommandMenu(const QString& title, MenuItems items, const CommandRouter& router,
                QWidget* parent);

    /// Makes the entries anew, as opening the menu does.
    void Refresh();

private:
    void AddCommand(const MenuItem& item);
    void AddSubmenu(const MenuItem& item);

    MenuItems items_;
    const CommandRouter& router_;
};

/// Gives a menu bar one CommandMenu for each of `menus`.
void ReplaceMenus(QMenuBar& menuBar, const MenuItems& menus, const CommandRouter& router);

class CommandToolBar : public QToolBar {
public:
    CommandToolBar(const CommandRouter& router, QWidget* parent);

    void SetItems(const MenuItems& items);

    /// Enables and checks the buttons.
    void Refresh();

protected:
    bool event(QEvent* event) override;

private:
    void RefreshToolTips();

    const CommandRouter& router_;
    std::vector<std::pair<QAction*, const Command*>> buttons_;
};

}  // namespace vorna
