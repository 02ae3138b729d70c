/// Commands, and the handlers that views, documents, the frame and the application bind to them.
#pragma once

#include <functional>
#include <map>

namespace vorna {

/// Something that the user can ask for. Each window kind declares its own in its own folder:
///
///     inline constexpr Command kDrawWire{"Draw &Wire", "wire", "Draw a wire"};
///
/// A command's address is its identity, so it needs no number; always pass it by reference.
struct Command {
    const char* text;         ///< In menus, with its mnemonic; UTF-8.
    const char* icon = "";    ///< A name for Icon().
    const char* prompt = "";  ///< In the status line while the command is pointed at.
    const char* key = "";     ///< A shortcut that cannot be remapped, such as "Ctrl+O".
};

struct CommandState {
    bool bound = false;  ///< Whether anything handles the command at all.
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
};

/// A handler with its queries. The queries are asked often: keep them cheap.
class CommandBinding {
public:
    explicit CommandBinding(std::function<void()> handler) : handler_(std::move(handler)) {}

    CommandBinding& EnabledWhen(std::function<bool()> query);
    CommandBinding& CheckedWhen(std::function<bool()> query);
    /// What the command's key does while the command is disabled; by default nothing.
    CommandBinding& OnKeyWhileDisabled(std::function<void()> handler);

    CommandState State() const;
    void Run() const;
    void RunFromKey() const;

private:
    std::function<void()> handler_;
    std::function<void()> disabledKeyHandler_;
    std::function<bool()> isEnabled_;
    std::function<bool()> isChecked_;
};

/// An object that handles commands.
///
///     Bind(cmd::kUndo, [this] { Undo(); }).EnabledWhen([this] { return undo_.CanUndo(); });
class CommandTarget {
public:
    /// Replaces an earlier binding of the same command.
    CommandBinding& Bind(const Command& command, std::function<void()> handler);

    /// A check mark that shows `flag`; the command inverts it and then calls `changed`.
    CommandBinding& BindToggle(const Command& command, bool& flag,
                               std::function<void()> changed = {});

    const CommandBinding* FindBinding(const Command& command) const;
    const std::map<const Command*, CommandBinding>& Bindings() const { return bindings_; }

private:
    std::map<const Command*, CommandBinding> bindings_;
};

}  // namespace vorna
