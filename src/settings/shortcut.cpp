/*
 * Turns keys and shortcuts into text and back, and sorts keys into the groups that decide where a
 * shortcut may be used. KeyName is the one source of names: it computes those of letters, digits,
 * number pad digits and function keys and looks up the others in kNamedKeys. KeyNamed inverts it
 * by trying the codes one after another. ShortcutText and ParseShortcutText share kModifiers, so
 * the text of a named key reads back as the same shortcut.
 */
#include "settings/shortcut.h"

#include <algorithm>
#include <limits>

#include "base/text.h"

namespace vorna {
namespace {

struct NamedKey {
    Key key;
    std::string_view name;
};

/// The keys outside the runs of digits, letters, number pad digits and function keys.
constexpr NamedKey kNamedKeys[] = {
    {Key::BackSpace, "Back Space"},
    {Key::Tab, "Tab"},
    {Key::Center, "Center"},
    {Key::Return, "Return"},
    {Key::Shift, "Shift"},
    {Key::Ctrl, "Ctrl"},
    {Key::Alt, "Alt"},
    {Key::Break, "Break"},
    {Key::CapsLock, "Cap Lock"},
    {Key::Escape, "ESC"},
    {Key::Space, "Space"},
    {Key::PageUp, "Pg Up"},
    {Key::PageDown, "Pg Dn"},
    {Key::End, "End"},
    {Key::Home, "Home"},
    {Key::Left, "Left"},
    {Key::Up, "Up"},
    {Key::Right, "Right"},
    {Key::Down, "Down"},
    {Key::PrintScreen, "Print Scrn"},
    {Key::Insert, "Insert"},
    {Key::Delete, "Del"},
    {Key::LeftMeta, "L. Windows"},
    {Key::RightMeta, "R. Windows"},
    {Key::Menu, "Menu"},
    {Key::NumPadMultiply, "Num. Pad *"},
    {Key::NumPadAdd, "Num. Pad +"},
    {Key::NumPadSubtract, "Num. Pad -"},
    {Key::NumPadDecimal, "Num. Pad ."},
    {Key::NumPadDivide, "Num. Pad /"},
    {Key::NumLock, "Num Lock"},
    {Key::ScrollLock, "Scroll Lock"},
    {Key::Semicolon, "; :"},
    {Key::Equal, "= +"},
    {Key::Comma, ", <"},
    {Key::Minus, "- _"},
    {Key::Period, ". >"},
    {Key::Slash, "/ ?"},
    {Key::Backquote, "` ~"},
    {Key::LeftBracket, "[ {"},
    {Key::Backslash, "\\ |"},
    {Key::RightBracket, "] }"},
    {Key::Apostrophe, "' \""},
};

// The position is the digit: 0 gives ')' and 5 gives '%'. These characters are part of the stored
// key names, so a changed one would no longer match existing files.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

// Ties a prefix of the stored form to the member it sets, so that writing and parsing run over the
// same list.
struct Modifier {
    std::string_view prefix;
    bool Shortcut::*held;
};

// The order fixes the written form, such as "Alt+Ctrl+G". Parsing accepts the prefixes in any
// order.
constexpr Modifier kModifiers[] = {
    {"Alt+", &Shortcut::alt},
    {"Ctrl+", &Shortcut::ctrl},
    {"Shift+", &Shortcut::shift},
};

// Modifiers left out here are false and the comparison is exact, so Shift+F1 is reserved but
// Ctrl+F1 is not.
constexpr Shortcut kReservedShortcuts[] = {
    {.key = Key::F1},
    {.key = Key::F1, .shift = true},
    {.key = Key::BackSpace, .alt = true},
    {.key = Key::Delete, .shift = true},
    {.key = Key::Insert, .ctrl = true},
    {.key = Key::Insert, .shift = true},
    {.key = Key::PrintScreen, .alt = true},
};

bool IsBetween(Key key, Key first, Key last) {
    return key >= first && key <= last;
}

int PlacesAfter(Key first, Key key) {
    return static_cast<int>(key) - static_cast<int>(first);
}

Key KeyNamed(std::string_view name) {
    // Codes without a key have an empty name too, so an empty text would otherwise match the first
    // of them.
    if (name.empty()) return Key::None;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int code = 1; code <= std::numeric_limits<std::uint8_t>::max(); ++code) {
        if (EqualsNoCase(KeyName(static_cast<Key>(code)), name)) return static_cast<Key>(code);
    }
    return Key::None;
}

}  // namespace

std::string KeyName(Key key) {
    if (IsBetween(key, Key::A, Key::Z)) return {static_cast<char>(key)};
    if (IsBetween(key, Key::Digit0, Key::Digit9)) {
        return {static_cast<char>(key), ' ', kShiftedDigits[PlacesAfter(Key::Digit0, key)]};
    }
    if (IsBetween(key, Key::NumPad0, Key::NumPad9)) {
        return "Num. Pad " + std::to_string(PlacesAfter(Key::NumPad0, key));
    }
    if (IsBetween(key, Key::F1, Key::F12)) {
        // F5 has code 116 and F1 has 112, so the offset is 4 and the name "F5".
        return 'F' + std::to_string(PlacesAfter(Key::F1, key) + 1);
    }
    const auto named = std::ranges::find(kNamedKeys, key, &NamedKey::key);
    return named == std::end(kNamedKeys) ? std::string() : std::string(named->name);
}

std::string ShortcutText(Shortcut shortcut) {
    if (!shortcut) return "(none)";
    std::string text;
    for (const Modifier& modifier : kModifiers) {
        if (shortcut.*modifier.held) text += modifier.prefix;
    }
    return text + KeyName(shortcut.key);
}

Shortcut ParseShortcutText(std::string_view text) {
    Shortcut shortcut;
    std::size_t nameStart = 0;
    for (const Modifier& modifier : kModifiers) {
        // A prefix may stand anywhere, and the key name starts after the last one found. In
        // "Shift+F9" the prefix ends at 6, which leaves "F9".
        const std::size_t position = FindNoCase(text, modifier.prefix);
        if (position == std::string_view::npos) continue;
        shortcut.*modifier.held = true;
        nameStart = std::max(nameStart, position + modifier.prefix.size());
    }
    shortcut.key = KeyNamed(text.substr(nameStart));
    // An unknown name also drops the modifiers already set, so that the result equals Shortcut{},
    // the value FillDefaultsIfNone counts.
    return shortcut ? shortcut : Shortcut{};
}

std::string ShortcutDisplayText(Shortcut shortcut) {
    if (!shortcut) return {};
    std::string text = ShortcutText(shortcut);
    // Letters have one-character names, and digit and symbol keys have a space in second place, so
    // "0 )" is shown as '0'. With a modifier in front neither test holds and the full text stays.
    const bool isCharacter = text.size() == 1 || (text.size() > 1 && text[1] == ' ');
    if (isCharacter) return {'\'', text[0], '\''};
    return text;
}

bool IsReservedShortcut(Shortcut shortcut) {
    return std::ranges::count(kReservedShortcuts, shortcut) > 0;
}

bool IsModifierKey(Key key) {
    return IsBetween(key, Key::Shift, Key::Alt);
}

// A key without a name cannot be stored, as its text would read back as no shortcut.
bool IsUnassignableKey(Key key) {
    return KeyName(key).empty() || IsBetween(key, Key::Left, Key::Down) || key == Key::Return ||
           key == Key::Escape || key == Key::PrintScreen || key == Key::NumLock ||
           key == Key::ScrollLock;
}

// The ranges depend on the order of the codes in Key: Space to Down takes in the paging keys, End,
// Home and the arrows.
bool IsTypingKey(Key key) {
    return key == Key::BackSpace || key == Key::Tab || key == Key::Return || key == Key::Insert ||
           IsBetween(key, Key::Space, Key::Down) || IsBetween(key, Key::Digit0, Key::Z) ||
           IsBetween(key, Key::Semicolon, Key::Apostrophe);
}

}  // namespace vorna
