#include "text_and_parts/editor/text/editor_font.h"

#include <QFontDatabase>

#include "platform/qt_text.h"
#include "text_and_parts/library/text/log_font.h"

namespace vorna {
namespace {

constexpr int kDefaultPoints = 10;
constexpr double kPixelsPerPoint = 96.0 / 72;
constexpr int kLargestHeight = 1000;

}  // namespace

QFont EditorFontFromText(std::string_view setting) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kDefaultPoints);
    const std::optional<LogFont> stored = ParseLogFontText(setting);
    if (!stored) return font;

    font.setFamilies({DisplayText(stored->faceName), font.family()});
    const int height = std::abs(std::clamp(stored->height, -kLargestHeight, kLargestHeight));
    if (height > 0) font.setPointSize(qRound(height / kPixelsPerPoint));
    if (stored->weight > 0)
        font.setWeight(QFont::Weight(std::min<int>(stored->weight, QFont::Black)));
    font.setItalic(stored->italic != 0);
    font.setUnderline(stored->underline != 0);
    font.setStrikeOut(stored->strikeOut != 0);
    return font;
}

std::string EditorFontToText(const QFont& font) {
    return FormatLogFontText({.height = -qRound(font.pointSizeF() * kPixelsPerPoint),
                              .weight = font.weight(),
                              .italic = font.italic(),
                              .underline = font.underline(),
                              .strikeOut = font.strikeOut(),
                              .faceName = ToLatin1(font.family())});
}

}  // namespace vorna
