/// The look of the program, the same on every desktop: a light palette, for which the icons are
/// drawn, and flat bars and document frames.
#pragma once

namespace vorna {

/// Call once, after the QApplication has been made and before any window.
void ApplyTheme();

}  // namespace vorna
