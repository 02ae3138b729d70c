/*
 * Builds menus and tool bars from lists of items, and asks the router for state, key texts and
 * execution. A menu discards its actions and builds them anew whenever it is about to open, so it
 * needs no updates in between. A tool bar keeps its actions, and its owner has to call Refresh
 * when states may have changed. Actions refer to the router and the commands, which must therefore
 * outlive them.
 */
#include "platform/commands/command_menu.h"

#include <QEvent>
#include <QMenuBar>

#include "platform/artwork.h"
#include "platform/commands/command_router.h"

namespace vorna {
namespace {

QAction* AddAction(QWidget& owner, const MenuItem& item, const CommandRouter& router) {
    const Command& command = *item.command;
    auto* action = new QAction(Icon(command.icon), QString::fromUtf8(item.text), &owner);
    action->setStatusTip(QString::fromUtf8(command.prompt));
    QObject::connect(action, &QAction::triggered, [&router, &command] { router.Execute(command); });
    owner.addAction(action);
    return action;
}

void ShowState(QAction& action, const CommandState& state) {
    action.setEnabled(state.enabled);
    // A check counts only on a checkable action, so this comes first. Setting it emits toggled but
    // not triggered, so showing a state never executes the command.
    action.setCheckable(state.checkable);
    action.setChecked(state.checked);
}

/// The action that is running may be among them, so they are deleted later.
void RemoveActions(QWidget& owner) {
    // actions() returns a list of its own, so removing entries inside the loop is harmless to the
    // iteration.
    for (QAction* action : owner.actions()) {
        owner.removeAction(action);
        if (QMenu* submenu = action->menu()) {
            // A submenu owns the action that stands for it, so deleting the submenu removes both.
            submenu->deleteLater();
        } else {
            action->deleteLater();
        }
    }
}

}  // namespace

CommandMenu::CommandMenu(const QString& title, MenuItems items, const CommandRouter& router,
                         QWidget* parent)
    : QMenu(title, parent), items_(std::move(items)), router_(router) {
    connect(this, &QMenu::aboutToShow, this, &CommandMenu::Refresh);
}

void CommandMenu::Refresh() {
    RemoveActions(*this);
    for (const MenuItem& item : items_) {
        // The order of the tests matters: a command item also has a text, so text alone marks a
        // submenu only after the first two are ruled out. An item with none of the three is a
        // separator.
        if (item.command) {
            AddCommand(item);
        } else if (item.fill) {
            item.fill(*this);
        } else if (item.text) {
            AddSubmenu(item);
        } else {
            addSeparator();
        }
    }
}

void CommandMenu::AddCommand(const MenuItem& item) {
    const CommandState state = router_.State(*item.command);
    // A command that nothing handles is left out, while a bound but disabled one stays and is
    // greyed.
    if (!state.bound) return;
    QAction* action = AddAction(*this, item, router_);
    ShowState(*action, state);
    const QString key = router_.KeyText(*item.command);
    // Qt sets what follows the tab in the shortcut column. It is only text: the action gets no
    // shortcut and doesn't react to the key.
    if (!key.isEmpty()) action->setText(action->text() + '\t' + key);
    // A check mark reads better than a pressed-in icon.
    action->setIconVisibleInMenu(!state.checkable);
}

void CommandMenu::AddSubmenu(const MenuItem& item) {
    auto submenu =
        std::make_unique<CommandMenu>(QString::fromUtf8(item.text), item.items, router_, this);
    // Filled now, before it opens, to learn whether anything in it is visible. If not, the
    // unique_ptr deletes it; otherwise it is released to its parent, this menu.
    submenu->Refresh();
    if (!submenu->isEmpty()) addMenu(submenu.release());
}

void ReplaceMenus(QMenuBar& menuBar, const MenuItems& menus, const CommandRouter& router) {
    RemoveActions(menuBar);
    for (const MenuItem& item : menus) {
        auto* menu = new CommandMenu(QString::fromUtf8(item.text), item.items, router, &menuBar);
        menuBar.addMenu(menu);
    }
}

CommandToolBar::CommandToolBar(const CommandRouter& router, QWidget* parent)
    : QToolBar(parent), router_(router) {}

void CommandToolBar::SetItems(const MenuItems& items) {
    RemoveActions(*this);
    // The list points to the actions just removed, which are about to be deleted, so it must not
    // outlast them.
    buttons_.clear();
    for (const MenuItem& item : items) {
        if (item.command) {
            // Unlike a menu, the bar keeps a button for a command that nothing handles.
            buttons_.emplace_back(AddAction(*this, item, router_), item.command);
        } else {
            addSeparator();
        }
    }
    Refresh();
}

void CommandToolBar::Refresh() {
    for (const auto& [action, command] : buttons_) ShowState(*action, router_.State(*command));
}

bool CommandToolBar::event(QEvent* event) {
    // The tips contain key texts, so they are renewed as the pointer enters, before one can
    // appear.
    if (event->type() == QEvent::Enter) RefreshToolTips();
    return QToolBar::event(event);
}

void CommandToolBar::RefreshToolTips() {
    for (const auto& [action, command] : buttons_) {
        const QString key = router_.KeyText(*command);
        // iconText() drops the mnemonic: "Draw &Wire" with the key "W" becomes "Draw Wire  (W)".
        action->setToolTip(action->iconText() + (key.isEmpty() ? "" : "  (" + key + ")"));
    }
}

}  // namespace vorna
