/*
 * Divides a text into pages of equal line count and paints one page at a time. The constructor
 * turns the margins from inches into dots of the given device and fixes the lines per page. Count
 * and Print both rely on that number, so the device must match the one painted on.
 */
#include "text_and_parts/editor/text/text_pages.h"

#include <QPainter>

namespace vorna {
namespace {

constexpr int kHeaderPoints = 14;
constexpr int kBodyPoints = 10;
constexpr double kTopMarginInches = 0.5;
constexpr double kBottomMarginInches = 0.75;
// Half a point. At 600 dots per inch that is 4.17, cut to 4 dots; under 144 it becomes 0, which Qt
// draws one pixel wide.
constexpr double kRuleInches = 0.5 / 72;

int Dots(double inches, const QPaintDevice& device) {
    return static_cast<int>(inches * device.logicalDpiY());
}

}  // namespace

TextPages::TextPages(const NetlistColorizer& text, const QFont& displayFont, int tabWidth,
                     const QPaintDevice& device, const QRect& page)
    : text_(text),
      body_(QFont(displayFont.families(), kBodyPoints), tabWidth, device),
      page_(page),
      bodyTop_(Dots(kTopMarginInches, device)) {
    const int bodyHeight = page.height() - Dots(kBottomMarginInches, device) - bodyTop_;
    // A page 6600 dots high at 600 per inch leaves 6600 - 450 - 300 = 5850 for the body, so lines
    // of 100 dots give 5849 / 100 = 58. The minimum of 1 keeps Count from dividing by zero.
    linesPerPage_ = std::max(1, (bodyHeight - 1) / body_.LineHeight());
}

/// The empty line that ends every text gets no page of its own.
int TextPages::Count() const {
    const int lines = text_.LineCount() - (text_.LineLength(text_.LineCount() - 1) == 0 ? 1 : 0);
    // Rounds up: at 58 lines a page, 116 lines take 2 pages and 117 take 3. An empty text still
    // has 1.
    return std::max(1, (lines + linesPerPage_ - 1) / linesPerPage_);
}

/// Lines are not wrapped: what runs past the edge of the page is cut off there, as on paper.
void TextPages::Print(QPainter& painter, int pageIndex, const QString& title) const {
    painter.setClipRect(page_);
    painter.setPen(QPen(Qt::black, Dots(kRuleInches, *painter.device())));
    PrintHeader(painter, pageIndex, title);
    const int first = pageIndex * linesPerPage_;
    for (int row = 0; row < std::min(linesPerPage_, text_.LineCount() - first); ++row) {
        const QPoint origin = page_.topLeft() + QPoint(0, bodyTop_ + row * body_.LineHeight());
        body_.Draw(painter, origin, text_.GetLine(first + row));
    }
}

void TextPages::PrintHeader(QPainter& painter, int pageIndex, const QString& title) const {
    QFont font("Times New Roman", kHeaderPoints, QFont::Bold);
    font.setStyleHint(QFont::Serif);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect header(page_.topLeft(), QSize(page_.width(), metrics.height()));
    const QString number = QString("Page %1").arg(pageIndex + 1);
    // Two blanks keep the title off the page number, and eliding on the left saves the end of a
    // path.
    const int titleWidth = header.width() - metrics.horizontalAdvance("  " + number);
    painter.drawText(header, Qt::AlignLeft, metrics.elidedText(title, Qt::ElideLeft, titleWidth));
    painter.drawText(header, Qt::AlignRight, number);
    painter.drawLine(header.bottomLeft(), header.bottomRight());
}

}  // namespace vorna
