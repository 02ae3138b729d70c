/// The font of the text windows, to and from its setting.
#pragma once

#include <QFont>
#include <string>

namespace vorna {

/// The system's fixed-pitch font at 10 points when the text names none.
QFont EditorFontFromText(std::string_view setting);
std::string EditorFontToText(const QFont& font);

}  // namespace vorna
