/*
 * Estimates the size and box of schematic text from byte widths and the font size, and works out
 * where its lines go. `SchematicTextLines` decides what counts as a line for both
 * `MeasureSchematicText` and `FirstLineAnchor`, so the height of a text and the place of its first
 * line agree. A measured extent is then laid around an anchor by `TextBoxByJustification`.
 */
#include "schematic/model/layout/text_metrics.h"

#include <cstdint>

#include "base/text.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr int kFixedCharacterWidth = 30;
constexpr int kMinimumLineWidth = 32;
// Turns table units into sheet units: ten fixed-width characters at font size 16 are 300 units,
// and 16 * 300 * 0.023 gives 110.
constexpr double kWidthPerFontSize = 0.023;

// clang-format off
constexpr std::uint8_t kProportionalWidths[256] = {
    32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
    32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
    12, 14, 15, 23, 23, 37, 28,  8, 14, 14, 16, 25, 12, 14, 12, 12,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 12, 12, 25, 25, 25, 23,
    43, 28, 28, 30, 30, 28, 26, 33, 30, 12, 21, 28, 23, 35, 30, 33,
    28, 33, 30, 28, 26, 30, 28, 42, 27, 28, 26, 12, 12, 12, 19, 23,
    14, 23, 23, 21, 23, 23, 13, 23, 23, 10, 10, 21, 10, 36, 23, 23,
    23, 23, 14, 20, 12, 23, 23, 29, 22, 21, 21, 14, 11, 14, 25, 32,
    23, 32,  9, 23, 14, 42, 23, 23, 14, 43, 28, 14, 42, 32, 26, 32,
    32,  9,  9, 14, 14, 15, 23, 42, 13, 42, 20, 14, 40, 32, 21, 28,
    12, 14, 23, 23, 23, 23, 11, 23, 14, 31, 16, 23, 25, 14, 31, 23,
    17, 23, 14, 14, 14, 24, 23, 12, 14, 14, 15, 23, 35, 35, 35, 26,
    28, 28, 28, 28, 28, 28, 42, 30, 28, 28, 28, 28, 12, 12, 12, 12,
    30, 30, 33, 33, 33, 33, 33, 25, 33, 30, 30, 30, 30, 28, 28, 26,
    23, 23, 23, 23, 23, 23, 37, 21, 23, 23, 23, 23, 12, 12, 12, 12,
    23, 23, 23, 23, 23, 23, 23, 23, 26, 23, 23, 23, 23, 21, 23, 21,
};
// clang-format on

std::int64_t LineWidth(std::string_view line, bool proportional) {
    std::int64_t width = 0;
    // The bytes must be read as unsigned, or those above 127 would index before the table.
    for (const unsigned char c : line) {
        width += proportional ? kProportionalWidths[c] : kFixedCharacterWidth;
    }
    return width;
}

}  // namespace

std::vector<std::string_view> SchematicTextLines(std::string_view text) {
    std::vector<std::string_view> lines = SplitLines(text);
    // Blank lines are dropped and take up no height: two line breaks in a row separate two lines,
    // not three.
    std::erase(lines, "");
    return lines;
}

TextExtent MeasureSchematicText(std::string_view text, const ProfileSettings& settings) {
    const std::vector<std::string_view> lines = SchematicTextLines(text);
    // Starting from the minimum gives an empty or very narrow text some width, just as the height
    // below counts at least one line. At font size 16 an empty text measures 12 by 16.
    std::int64_t widest = kMinimumLineWidth;
    for (const std::string_view line : lines) {
        widest = std::max(widest, LineWidth(line, settings.drafting.sansSerifFont));
    }
    const int fontSize = settings.drafting.fontSize;
    return {static_cast<int>(fontSize * widest * kWidthPerFontSize + 0.5),
            fontSize * std::max(static_cast<int>(lines.size()), 1)};
}

Box TextBoxByJustification(Point anchor, TextExtent extent, Justification drawn) {
    // Without a place there is no known side, so the box reaches the full width in each direction.
    if (!IsPlaced(drawn)) return Box::Spanning(anchor, anchor).Grown(extent.width);

    const Point size =
        IsVertical(drawn) ? Point{extent.height, extent.width} : Point{extent.width, extent.height};
    // Along each axis the text lies wholly to one side of the anchor, or is centred on it.
    const Point side = OffsetByJustification({0, 0}, 1, drawn);
    // Only a centred axis gets a half size; on the other, `side` carries the whole size. For an
    // extent of 40 by 10 and a side of (1, 0), the box runs from 5 above the anchor to 40 right
    // and 5 below it.
    const Point half = {side.x == 0 ? size.x / 2 : 0, side.y == 0 ? size.y / 2 : 0};
    return Box::Spanning(anchor - half, anchor + half + Point{side.x * size.x, side.y * size.y});
}

Point FirstLineAnchor(const SchematicText& text, int fontSize) {
    const bool endsAtAnchor =
        text.justification == Justification::Bottom || text.justification == Justification::VBottom;
    if (!endsAtAnchor) return text.position;
    // The lower limit of 0 keeps an empty text at its position. Three lines of size 16 standing at
    // y = 100 begin at y = 68 and continue at 84 and 100.
    const int furtherLines =
        std::max(static_cast<int>(SchematicTextLines(text.text).size()) - 1, 0);
    return text.position - LineAdvance(text.justification, fontSize) * furtherLines;
}

Point LineAdvance(Justification code, int fontSize) {
    // Lines of vertical text follow one another to the right, others downwards, as y grows down
    // the sheet.
    return IsVertical(code) ? Point{fontSize, 0} : Point{0, fontSize};
}

}  // namespace vorna
