/// Conversions at the edge of the widgets: Latin-1 text, paths and colours to and from Qt.
#pragma once

#include <QColor>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/color_tables.h"

namespace vorna {

/// Exact: every byte becomes one character. For text that is edited and written back.
QString ToQString(std::string_view latin1);

/// The inverse of ToQString. A Greek mu becomes the micro sign, a capital omega "ohm", and any
/// other character outside Latin-1 a question mark.
std::string ToLatin1(const QString& text);

/// For messages, in which Latin-1 text and UTF-8 file names meet: well-formed UTF-8 sequences are
/// decoded, every other byte is Latin-1.
QString DisplayText(std::string_view text);

QString PathToQString(const std::filesystem::path& path);
std::filesystem::path ToPath(const QString& text);

inline QColor ToQColor(Rgb color) {
    return QColor(color.red, color.green, color.blue);
}

inline Rgb ToRgb(const QColor& color) {
    return Rgb::FromHex(color.rgb());
}

}  // namespace vorna
