/*
 * Composes the frame's menu bar, toolbar and pop-up menu as lists of items, splicing in what the
 * active window's WindowLayout supplies. Joined flattens the partial lists in the order given;
 * separators are placed by hand, since nothing here drops a doubled one. Recent files and open
 * windows go in as functions that fill a menu, so they read their lists when they are run and not
 * when the items are built.
 */
#include "app/frame/frame_menus.h"

#include <QMenu>

#include "base/path.h"
#include "platform/qt_text.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

// An empty part adds nothing, so a window without fileItems, toolItems or menus needs no special
// case.
MenuItems Joined(std::initializer_list<MenuItems> parts) {
    MenuItems items;
    for (const MenuItems& part : parts) items.insert(items.end(), part.begin(), part.end());
    return items;
}

/// "&1 name" to "&9 name", then without a mnemonic.
QAction* AddNumbered(QMenu& menu, int number, QString name) {
    // A third file named R&D.txt becomes "&3 R&&D.txt": the doubled ampersand shows as one, where
    // a single one would make D the mnemonic. From 10 on there is no mnemonic, as the first digit
    // would clash with entry 1.
    const QString mnemonic = number < 10 ? "&" : "";
    return menu.addAction(mnemonic + QString::number(number) + ' ' + name.replace("&", "&&"));
}

MenuItem RecentFiles(AppContext& context) {
    return MenuItem([&context](QMenu& menu) {
        int number = 0;
        for (const fs::path& path : context.Settings().recentFiles) {
            QAction* action = AddNumbered(menu, ++number, PathToQString(path.filename()));
            action->setStatusTip(PathToQString(path));
            // The path is captured by copy, because the loop variable is a reference into
            // recentFiles and the handler outlives the loop. A file that can't be opened is taken
            // off the list.
            QObject::connect(action, &QAction::triggered, [&context, path] {
                if (!context.OpenDocumentFile(path)) context.Documents().RemoveRecentFile(path);
            });
        }
    });
}

/// Only the active window is marked: a checkable entry would show an empty box for each other.
MenuItem OpenWindows(DocumentManager& documents) {
    return MenuItem([&documents](QMenu& menu) {
        int number = 0;
        for (Document* document : documents.All()) {
            QAction* action = AddNumbered(menu, ++number, DisplayText(document->Title()));
            const bool active = document == documents.ActiveDocument();
            action->setCheckable(active);
            action->setChecked(active);
            // With the document as receiver, Qt drops the connection when the document is
            // destroyed, so a leftover entry can't call into it.
            QObject::connect(action, &QAction::triggered, document,
                             [document] { document->GetView().Activate(); });
        }
    });
}

MenuItems FileMenu(const WindowLayout& active, AppContext& context) {
    const MenuItem newLibrary("New &Library", {cmd::kNewCapacitorLibrary, cmd::kNewInductorLibrary,
                                               cmd::kNewResistorLibrary});
    return Joined({
        {cmd::kNewSchematic, cmd::kNewSymbol, newLibrary, cmd::kOpen, kSeparator},
        {cmd::kClose, {cmd::kSave, active.saveText}, {cmd::kSaveAs, active.saveAsText}, kSeparator},
        active.fileItems,
        {kSeparator, cmd::kPrint, cmd::kPrintPreview, cmd::kPrintSetup, cmd::kPrintMonochrome},
        {kSeparator, RecentFiles(context), kSeparator, cmd::kExit},
    });
}

MenuItems ArrangeItems() {
    return {cmd::kTileHorizontally, cmd::kTileVertically, cmd::kCascade, cmd::kCloseEverything,
            kSeparator};
}

}  // namespace

MenuItems MenuBarItems(const WindowLayout& active, AppContext& context) {
    const MenuItem file("&File", FileMenu(active, context));
    const MenuItem tools(
        "&Tools",
        Joined({active.toolItems,
                {kSeparator, cmd::kControlPanel, cmd::kColorPreferences, cmd::kSyncRelease}}));
    const MenuItem window(
        "&Window",
        Joined({ArrangeItems(), {cmd::kWindowTabs, kSeparator, OpenWindows(context.Documents())}}));
    const MenuItem help("&Help", {cmd::kHelpTopics, kSeparator, cmd::kAbout});
    return Joined({{file}, active.menus, {tools, window, help}});
}

MenuItems ToolBarItems(const WindowLayout& active) {
    // The separator before the window's own buttons is added only if there are some, so the bar
    // doesn't end in a stray one.
    return Joined({
        {cmd::kNewSchematic, cmd::kOpen, cmd::kSave, cmd::kPrint, kSeparator},
        {cmd::kControlPanel, cmd::kRun, cmd::kHalt, kSeparator},
        {cmd::kTileHorizontally, cmd::kTileVertically},
        active.toolbar.empty() ? MenuItems() : MenuItems{kSeparator},
        active.toolbar,
    });
}

MenuItems FramePopupItems(AppContext& context) {
    return Joined({
        ArrangeItems(),
        {cmd::kNewSchematic, cmd::kOpen, cmd::kClose, kSeparator},
        {cmd::kPrint, cmd::kPrintPreview, cmd::kPrintSetup, kSeparator},
        {RecentFiles(context), kSeparator, cmd::kExit},
    });
}

}  // namespace vorna
