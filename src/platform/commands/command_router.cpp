/*
 * Answers questions about a command by searching an ordered list of targets, which Route() builds
 * anew each time so that it follows the active document. State(), Execute() and eventFilter() all
 * rest on FindBinding(), which stops at the first target that binds the command. A typed key
 * becomes a Shortcut, is looked up in the list from KeyBindings(), and the command found then
 * takes the same way through FindBinding().
 */
#include "platform/commands/command_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

#include "platform/commands/command_menu.h"
#include "platform/commands/keys.h"
#include "platform/dialogs/prompter.h"
#include "platform/documents/document_manager.h"
#include "platform/qt_text.h"

namespace vorna {

CommandRouter::CommandRouter(QWidget& window, DocumentManager& documents,
                             const ShortcutTable& shortcuts)
    : window_(window), documents_(documents), shortcuts_(shortcuts) {
    // A filter on the application sees the events of every widget and window, so eventFilter() has
    // to narrow them down through TakesKeysOf().
    qApp->installEventFilter(this);
}

std::vector<const CommandTarget*> CommandRouter::Route() const {
    std::vector<const CommandTarget*> route;
    if (const Document* document = documents_.ActiveDocument()) {
        // The view stands before the document, so a command that both bind goes to the view.
        route = {&document->GetView(), document};
    }
    route.insert(route.end(), outerTargets_.begin(), outerTargets_.end());
    return route;
}

const CommandBinding* CommandRouter::FindBinding(const Command& command) const {
    for (const CommandTarget* target : Route()) {
        if (const CommandBinding* binding = target->FindBinding(command)) return binding;
    }
    return nullptr;
}

CommandState CommandRouter::State(const Command& command) const {
    const CommandBinding* binding = FindBinding(command);
    return binding ? binding->State() : CommandState{};
}

bool CommandRouter::Execute(const Command& command) const {
    const CommandBinding* binding = FindBinding(command);
    // The state is asked again at the moment of running, as it may have changed since a menu or
    // button showed it.
    if (!binding || !binding->State().enabled) return false;
    binding->Run();
    return true;
}

std::vector<CommandRouter::KeyBinding> CommandRouter::KeyBindings() const {
    std::vector<KeyBinding> keys;
    // The first command to claim a key keeps it. If a layout's shortcuts give Ctrl+S to another
    // command, the "Ctrl+S" of cmd::kSave finds the key taken and is dropped.
    const auto add = [&keys](Shortcut key, const Command& command) {
        const bool taken = std::ranges::find(keys, key, &KeyBinding::key) != keys.end();
        if (key && !taken) keys.push_back({key, &command});
    };
    if (const Document* document = documents_.ActiveDocument()) {
        const WindowLayout& layout = document->Template().layout;
        for (const auto& [action, command] : layout.shortcuts) add(shortcuts_[action], command);
        for (const auto& [key, command] : layout.fixedKeys) add(ParseShortcutText(key), command);
    }
    for (const CommandTarget* target : Route()) {
        for (const auto& [command, binding] : target->Bindings()) {
            // This reads the first character, so `key` must not be null; an empty text means that
            // the command has no key.
            if (*command->key) add(ParseShortcutText(command->key), *command);
        }
    }
    return keys;
}

QString CommandRouter::KeyText(const Command& command) const {
    const std::vector<KeyBinding> keys = KeyBindings();
    // A command's own key is the one shown, also where a window gives it further keys.
    const KeyBinding own{ParseShortcutText(command.key), &command};
    auto found = std::ranges::find_if(keys, [&own](const KeyBinding& binding) {
        return binding.key == own.key && binding.command == own.command;
    });
    // Reached when the command has no key of its own or lost it to another; the first key in order
    // of precedence is then shown.
    if (found == keys.end()) found = std::ranges::find(keys, &command, &KeyBinding::command);
    return found == keys.end() ? QString() : ToQString(ShortcutDisplayText(found->key));
}

const Command* CommandRouter::CommandOfKey(Shortcut key) const {
    const std::vector<KeyBinding> keys = KeyBindings();
    const auto found = std::ranges::find(keys, key, &KeyBinding::key);
    return found == keys.end() ? nullptr : found->command;
}

void CommandRouter::ShowPopup(const MenuItems& items, const QPoint& screenPosition) const {
    const auto showPrompt = [this](const QString& prompt) {
        QStatusTipEvent tip(prompt);
        QCoreApplication::sendEvent(&window_, &tip);
    };
    // The menu and the lambda that its signals refer to live on this stack frame, so RunMenu()
    // must not return while the menu is still open.
    CommandMenu menu({}, items, *this, &window_);
    connect(&menu, &QMenu::hovered, [&](QAction* action) { showPrompt(action->statusTip()); });
    connect(&menu, &QMenu::aboutToHide, [&] { showPrompt({}); });
    CurrentPrompter().RunMenu(menu, screenPosition);
}

/// Dialogs, menus and fields that are being edited in place keep their keys.
bool CommandRouter::TakesKeysOf(const QObject* receiver) const {
    // Qt hands a key first to the window object, which is not a widget, and then to the widget.
    // Refusing the former keeps a command from running twice.
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget || widget->window() != &window_) return false;
    // The focus is tested rather than the receiver, because a key that a line edit ignores travels
    // on to its parents and comes through the filter again with each of them as receiver.
    const QWidget* focus = window_.focusWidget();
    return !qobject_cast<const QLineEdit*>(focus) && !qobject_cast<const QMenuBar*>(widget);
}

bool CommandRouter::eventFilter(QObject* receiver, QEvent* event) {
    const bool isKeyPress = event->type() == QEvent::KeyPress;
    if (!isKeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (!TakesKeysOf(receiver)) return false;
    const Command* command = CommandOfKey(ShortcutOf(static_cast<QKeyEvent&>(*event)));
    if (!command) return false;
    // Accepting the override keeps Qt's own shortcuts from taking the key press that follows.
    event->accept();
    const CommandBinding* binding = FindBinding(*command);
    // The override only claims the key; the key press after it runs the command. A key whose
    // command has no binding on the route is consumed all the same.
    if (isKeyPress && binding) binding->RunFromKey();
    return true;
}

}  // namespace vorna
