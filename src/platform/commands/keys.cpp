/*
 * Translates a Qt key code by trying tables in turn: the number pad's when the event carries the
 * keypad flag, then the runs of character keys, then the named keys. Key::None means "not found"
 * at each stage and lets the next one try; if it is left at the end, the shortcut is empty.
 */
#include "platform/commands/keys.h"

#include <QKeyEvent>
#include <span>
#include <string_view>

namespace vorna {
namespace {

struct KeyMapping {
    int qtKey;
    Key key;
};

// The decimal key yields a point or a comma depending on the keyboard layout, so both map to it.
constexpr KeyMapping kNumberPadKeys[] = {
    {Qt::Key_Asterisk, Key::NumPadMultiply}, {Qt::Key_Plus, Key::NumPadAdd},
    {Qt::Key_Minus, Key::NumPadSubtract},    {Qt::Key_Period, Key::NumPadDecimal},
    {Qt::Key_Comma, Key::NumPadDecimal},     {Qt::Key_Slash, Key::NumPadDivide},
};

// clang-format off
constexpr KeyMapping kNamedKeys[] = {
    {Qt::Key_Backspace, Key::BackSpace}, {Qt::Key_Tab, Key::Tab}, {Qt::Key_Backtab, Key::Tab},
    {Qt::Key_Clear, Key::Center}, {Qt::Key_Return, Key::Return}, {Qt::Key_Enter, Key::Return},
    {Qt::Key_Shift, Key::Shift}, {Qt::Key_Control, Key::Ctrl}, {Qt::Key_Alt, Key::Alt},
    {Qt::Key_Pause, Key::Break}, {Qt::Key_CapsLock, Key::CapsLock}, {Qt::Key_Escape, Key::Escape},
    {Qt::Key_Space, Key::Space}, {Qt::Key_PageUp, Key::PageUp}, {Qt::Key_PageDown, Key::PageDown},
    {Qt::Key_End, Key::End}, {Qt::Key_Home, Key::Home}, {Qt::Key_Left, Key::Left},
    {Qt::Key_Up, Key::Up}, {Qt::Key_Right, Key::Right}, {Qt::Key_Down, Key::Down},
    {Qt::Key_Print, Key::PrintScreen}, {Qt::Key_Insert, Key::Insert}, {Qt::Key_Delete, Key::Delete},
    {Qt::Key_Meta, Key::LeftMeta}, {Qt::Key_Super_L, Key::LeftMeta},
    {Qt::Key_Super_R, Key::RightMeta}, {Qt::Key_Menu, Key::Menu},
    {Qt::Key_NumLock, Key::NumLock}, {Qt::Key_ScrollLock, Key::ScrollLock},
};
// clang-format on

/// The characters of a run of consecutive keys. Qt's code of such a key is its capital character.
struct CharacterKeys {
    // A character's position is its distance from `first`, so the order here must match the order
    // of the Key values. In ")!@#$%^&*(" the "%" is at 5, which gives the key five after Digit0.
    std::string_view characters;
    Key first;
};

constexpr CharacterKeys kCharacterKeys[] = {
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", Key::A},
    {"0123456789", Key::Digit0},
    {")!@#$%^&*(", Key::Digit0},
    {";=,-./`", Key::Semicolon},
    {":+<_>?~", Key::Semicolon},
    {"[\\]'", Key::LeftBracket},
    {"{|}\"", Key::LeftBracket},
};

Key Find(std::span<const KeyMapping> mappings, int qtKey) {
    const auto found = std::ranges::find(mappings, qtKey, &KeyMapping::qtKey);
    return found == mappings.end() ? Key::None : found->key;
}

// Other keypad keys, such as Enter, yield Key::None here and are found by MainKey().
Key NumberPadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return KeyAfter(Key::NumPad0, qtKey - Qt::Key_0);
    return Find(kNumberPadKeys, qtKey);
}

Key MainKey(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return KeyAfter(Key::F1, qtKey - Qt::Key_F1);
    // The bound must come before the cast to char, which keeps just the low byte: F13 is
    // 0x0100003c and would be taken for "<".
    if (qtKey <= Qt::Key_AsciiTilde) {
        for (const auto& [characters, first] : kCharacterKeys) {
            const size_t offset = characters.find(static_cast<char>(qtKey));
            if (offset != std::string_view::npos) return KeyAfter(first, static_cast<int>(offset));
        }
    }
    // Space also ends up here: it lies below the bound but is in none of the character runs.
    return Find(kNamedKeys, qtKey);
}

}  // namespace

Shortcut ShortcutOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // The keypad goes first because its digits and signs have the same Qt codes as those of the
    // main keys.
    Key key = modifiers.testFlag(Qt::KeypadModifier) ? NumberPadKey(event.key()) : Key::None;
    if (key == Key::None) key = MainKey(event.key());
    if (key == Key::None) return {};
    return {.key = key,
            .alt = modifiers.testFlag(Qt::AltModifier),
            .ctrl = modifiers.testFlag(Qt::ControlModifier),
            .shift = modifiers.testFlag(Qt::ShiftModifier)};
}

}  // namespace vorna
