/*
 * Keeps a caption and tab-separated lines, and measures, draws or copies them. SetText replaces
 * both and comes before the other calls. Measure and Draw share LayOutCells, so the reported size
 * follows the same tab stops as the picture, while MaxLineWidth makes do with an estimate that
 * needs no font.
 */
#include "schematic/drawing/tabbed_text_block.h"

#include "base/text.h"
#include "platform/output/clipboard.h"
#include "schematic/drawing/sheet_painter.h"
#include "schematic/model/layout/text_metrics.h"

namespace vorna {
namespace {

/// In widths of the letter Z.
constexpr double kTabStops[] = {8, 26, 40};
// Beyond the last fixed stop the stops are multiples of this, so 48 and 56 follow 40.
constexpr double kFurtherTabSpacing = 8;
constexpr int kBlanksPerTab = 7;
constexpr double kLineWidthAllowance = 1.1;

// A stop must lie beyond x, so a cell that ends exactly on one moves on to the next. With a Z 10
// wide, x = 80 gives 260 and x = 450 gives (5 + 1) * 80 = 480. A font of zero width returns x
// itself instead of dividing by zero.
double NextTabStop(double x, const SchematicFont& font) {
    const double unit = font.Width("Z");
    for (const double stop : kTabStops) {
        if (stop * unit > x) return stop * unit;
    }
    const double spacing = kFurtherTabSpacing * unit;
    return spacing > 0 ? (std::floor(x / spacing) + 1) * spacing : x;
}

/// Calls `visit(x, cell)` for each cell of the line and returns where the last one ends.
double LayOutCells(std::string_view line, const SchematicFont& font, auto visit) {
    double start = 0;
    double end = 0;
    for (const std::string_view cell : Split(line, '\t')) {
        visit(start, cell);
        end = start + font.Width(cell);
        start = NextTabStop(end, font);
    }
    return end;
}

}  // namespace

void TabbedTextBlock::SetText(std::string caption, std::vector<std::string> lines) {
    caption_ = std::move(caption);
    lines_ = std::move(lines);
    // Without a line break the search returns npos, and the minimum then keeps the whole line.
    for (std::string& line : lines_) line.resize(std::min(line.find_first_of("\r\n"), line.size()));
}

int TabbedTextBlock::MaxLineWidth(const ProfileSettings& settings) const {
    // Tabs count as a fixed number of blanks here, whatever column they reach.
    const int tabWidth = kBlanksPerTab * MeasureSchematicText(" ", settings).width;
    int widest = 0;
    for (const std::string& line : lines_) {
        const auto tabs = static_cast<int>(std::ranges::count(line, '\t'));
        widest = std::max(widest, MeasureSchematicText(line, settings).width + tabs * tabWidth);
    }
    return widest;
}

QSizeF TabbedTextBlock::Measure(const SchematicFont& font) const {
    // One Z is the least width, so an empty block still has some.
    double width = std::max(font.Width("Z"), font.Width(caption_));
    for (const std::string& line : lines_) {
        const double lineWidth = LayOutCells(line, font, [](double, std::string_view) {});
        width = std::max(width, kLineWidthAllowance * lineWidth);
    }
    // Four lines with a caption take seven rows: a blank one, the caption, the lines and another
    // blank one.
    return {width, (LineCount() + (caption_.empty() ? 2 : 3)) * font.Height()};
}

void TabbedTextBlock::Draw(SheetPainter& painter, QPointF topLeft) const {
    const SchematicFont& font = painter.Font();
    const QPointF nextLine(0, font.Height());
    const QPointF captionIndent((Measure(font).width() - font.Width(caption_)) / 2, 0);
    painter.UsePen(SchematicColor::CommentText, LineWeight::Thin);
    painter.DrawDeviceText(topLeft + nextLine + captionIndent, caption_);

    // The lines start two rows down even if the caption is empty.
    QPointF lineStart = topLeft + 2 * nextLine;
    for (const std::string& line : lines_) {
        LayOutCells(line, font, [&](double x, std::string_view cell) {
            painter.DrawDeviceText(lineStart + QPointF(x, 0), cell);
        });
        lineStart += nextLine;
    }
}

void TabbedTextBlock::CopyToClipboard() const {
    std::string text = caption_.empty() ? "" : caption_ + "\r\n";
    // Each line brings its break in front, so a blank line separates the caption from the first
    // one.
    for (const std::string& line : lines_) text += "\r\n" + line;
    SetClipboardText(text);
}

}  // namespace vorna
