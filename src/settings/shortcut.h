/// One keyboard shortcut, the names of the keys, and the text form that the settings file holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorna {

/// A key of the keyboard, whatever character it types. Digits and capital letters have their
/// ASCII codes; number pad digits and function keys count up from `NumPad0` and `F1`.
enum class Key : std::uint8_t {
    None = 0,
    BackSpace = 8,
    Tab,
    Center = 12,
    Return,
    Shift = 16,
    Ctrl,
    Alt,
    Break,
    CapsLock,
    Escape = 27,
    Space = 32,
    PageUp,
    PageDown,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    PrintScreen = 44,
    Insert,
    Delete,
    Digit0 = '0',
    Digit9 = '9',
    A = 'A',
    Z = 'Z',
    LeftMeta,
    RightMeta,
    Menu,
    NumPad0 = 96,
    NumPad9 = 105,
    NumPadMultiply,
    NumPadAdd,
    NumPadSubtract = 109,
    NumPadDecimal,
    NumPadDivide,
    F1,
    F12 = 123,
    NumLock = 144,
    ScrollLock,
    Semicolon = 186,
    Equal,
    Comma,
    Minus,
    Period,
    Slash,
    Backquote,
    LeftBracket = 219,
    Backslash,
    RightBracket,
    Apostrophe,
};

/// The key `offset` places after `first`: `KeyAfter(Key::F1, 4)` is F5.
constexpr Key KeyAfter(Key first, int offset) {
    return static_cast<Key>(static_cast<int>(first) + offset);
}

struct Shortcut {
    Key key = Key::None;
    bool alt = false;
    bool ctrl = false;
    bool shift = false;

    /// False for "no shortcut".
    explicit operator bool() const { return key != Key::None; }
    bool operator==(const Shortcut&) const = default;
};

/// "F5", "T", "0 )", "Num. Pad +"; empty for a key without a name.
std::string KeyName(Key key);

/// The stored form: "Ctrl+G", "Shift+F9", "0 )", or "(none)".
std::string ShortcutText(Shortcut shortcut);

/// Reads the stored form, ignoring case. An unknown key name gives no shortcut.
Shortcut ParseShortcutText(std::string_view text);

/// The form for menus and hints: "Ctrl+G", "'T'", "'0'", or empty.
std::string ShortcutDisplayText(Shortcut shortcut);

/// Help, the clipboard keys and the like, which keep their usual meaning.
bool IsReservedShortcut(Shortcut shortcut);

bool IsModifierKey(Key key);

/// Keys that no shortcut may use, with any modifiers.
bool IsUnassignableKey(Key key);

/// Keys that type a character or move the caret in a text editor.
bool IsTypingKey(Key key);

}  // namespace vorna
