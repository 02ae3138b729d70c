/*
 * Stores handlers and their queries by the address of the command, and works out a command's state
 * afresh whenever it is asked.
 */
#include "platform/commands/command.h"

namespace vorna {

CommandBinding& CommandBinding::EnabledWhen(std::function<bool()> query) {
    isEnabled_ = std::move(query);
    return *this;
}

CommandBinding& CommandBinding::CheckedWhen(std::function<bool()> query) {
    isChecked_ = std::move(query);
    return *this;
}

CommandBinding& CommandBinding::OnKeyWhileDisabled(std::function<void()> handler) {
    disabledKeyHandler_ = std::move(handler);
    return *this;
}

// Without queries a command is enabled and has no check mark.
CommandState CommandBinding::State() const {
    return {.bound = true,
            .enabled = !isEnabled_ || isEnabled_(),
            .checkable = static_cast<bool>(isChecked_),
            .checked = isChecked_ && isChecked_()};
}

// Doesn't ask whether the command is enabled; that is left to the caller.
void CommandBinding::Run() const {
    const auto handler = handler_;  // A copy, since the handler may rebind its own command.
    handler();
}

void CommandBinding::RunFromKey() const {
    // Copied for the same reason as in Run. The second handler is empty unless OnKeyWhileDisabled
    // has set it.
    const auto handler = State().enabled ? handler_ : disabledKeyHandler_;
    if (handler) handler();
}

CommandBinding& CommandTarget::Bind(const Command& command, std::function<void()> handler) {
    // Replacing drops the earlier queries too. Map entries don't move, so the reference stays good
    // for chained calls.
    return bindings_.insert_or_assign(&command, CommandBinding(std::move(handler))).first->second;
}

CommandBinding& CommandTarget::BindToggle(const Command& command, bool& flag,
                                          std::function<void()> changed) {
    // Holds the flag by reference, so the flag must outlive the binding. `changed` already sees
    // the new value.
    const auto toggle = [&flag, changed = std::move(changed)] {
        flag = !flag;
        if (changed) changed();
    };
    return Bind(command, toggle).CheckedWhen([&flag] { return flag; });
}

const CommandBinding* CommandTarget::FindBinding(const Command& command) const {
    const auto found = bindings_.find(&command);
    return found == bindings_.end() ? nullptr : &found->second;
}

}  // namespace vorna
