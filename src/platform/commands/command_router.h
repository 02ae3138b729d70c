/// Carries commands to their handlers: the active view first, then its document, then the frame and
/// the application. It also turns the keys typed in the main window into commands.
#pragma once

#include <QObject>
#include <vector>

#include "platform/commands/window_layout.h"
#include "settings/shortcut_table.h"

class QPoint;

namespace vorna {

class DocumentManager;

class CommandRouter : public QObject {
public:
    CommandRouter(QWidget& window, DocumentManager& documents, const ShortcutTable& shortcuts);

    /// Adds a target after those added before. It must outlive its use by the router.
    void AddTarget(const CommandTarget& target) { outerTargets_.push_back(&target); }

    CommandState State(const Command& command) const;

    /// Runs the command if it is enabled, and says whether it was.
    bool Execute(const Command& command) const;

    /// The command's key in the active window as menus show it; empty when it has none.
    QString KeyText(const Command& command) const;

    /// The command that a key stands for in the active window. Keys chosen by the user come first.
    const Command* CommandOfKey(Shortcut key) const;

    /// Shows a pop-up menu and runs the command chosen from it.
    void ShowPopup(const MenuItems& items, const QPoint& screenPosition) const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    struct KeyBinding {
        Shortcut key;
        const Command* command;
    };

    std::vector<const CommandTarget*> Route() const;
    const CommandBinding* FindBinding(const Command& command) const;
    /// Every key of the active window, in order of precedence.
    std::vector<KeyBinding> KeyBindings() const;
    bool TakesKeysOf(const QObject* receiver) const;

    QWidget& window_;
    DocumentManager& documents_;
    const ShortcutTable& shortcuts_;
    std::vector<const CommandTarget*> outerTargets_;
};

}  // namespace vorna
