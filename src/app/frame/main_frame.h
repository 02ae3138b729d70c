/// The main window: menus, toolbar, tabs, the document windows and the status line, and the
/// commands that concern them all.
#pragma once

#include <QMainWindow>

#include "platform/output/printing.h"
#include "shell/app_context.h"

namespace vorna {

class CommandToolBar;
class FrameFindDialog;
class MdiTabCtrl;

class CMainFrame : public QMainWindow, public CommandTarget {
public:
    CMainFrame(ProfileSettings& settings, const InstallationPaths& paths);
    ~CMainFrame() override;

    /// Places the window as it was saved, or large, and shows it.
    void ShowAtStart(bool largeFrame, bool maximized);

    AppContext& Context() { return context_; }
    PrintService& Printing() { return printing_; }
    MdiTabCtrl& Tabs() const { return *tabs_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PlaceTabsOverDocuments();
    void BindWindowCommands();
    void BindPrintCommands();
    void OnEditFind();
    void FindInActiveView(const QString& text);
    void ShowLayout(const WindowLayout& layout);
    void ShowTitle();
    /// Brings menus, buttons and title in line with the active window.
    void Refresh();

    Printable* ActivePrintable() const;
    QString ActiveTitle() const;

    AppContext context_;
    PrintService printing_;
    CommandToolBar* toolBar_;
    MdiTabCtrl* tabs_;
    FrameFindDialog* findDialog_ = nullptr;
    const WindowLayout emptyLayout_{};
    const WindowLayout* shownLayout_ = nullptr;
};

}  // namespace vorna
