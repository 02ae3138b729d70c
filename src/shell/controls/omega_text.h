/// Showing the letters "ohm", in any case, as the capital Greek omega. The text itself always keeps
/// the three letters.
#pragma once

#include <QString>

namespace vorna {

inline constexpr int kOhmMarkerLength = 3;

/// Whether "ohm" starts at `index`.
bool IsOhmMarkerAt(const QString& text, int index);

/// The text as it is shown: with an omega for each marker when `useOmega` is set. Measure and draw
/// this, so that the two always agree.
QString OmegaDisplayText(QString text, bool useOmega);

}  // namespace vorna
