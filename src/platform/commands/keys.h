/// Turns Qt's key events into the shortcuts that the shortcut tables hold.
#pragma once

#include "settings/shortcut.h"

class QKeyEvent;

namespace vorna {

/// The key with its modifiers; no shortcut for a key that has no name. Shifted digits and
/// punctuation count as the key that they are on.
Shortcut ShortcutOf(const QKeyEvent& event);

}  // namespace vorna
