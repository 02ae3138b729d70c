#include "text_and_parts/editor/text/text_canvas.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr int kLeftMargin = 10;
constexpr int kCaretWidth = 2;

/// `last` is the place from which the end is in view. The window may lie beyond it, after Page
/// Down or a search; the bar then reaches there too.
void SetExtent(QScrollBar& bar, int last, int total, int visible) {
    const int beyond = std::min(bar.value(), total - 1);
    bar.setRange(0, std::max({0, last, beyond}));
    bar.setPageStep(std::max(1, 3 * visible / 4));
}

void ScrollTo(QScrollBar& bar, int value) {
    bar.setMaximum(std::max(bar.maximum(), value));
    bar.setValue(value);
}

}  // namespace

TextCanvas::TextCanvas(const TextBuffer& buffer, const NetlistTextColors& colors, const QFont& font,
                       int tabWidth)
    : buffer_(buffer), colors_(colors), tabWidth_(tabWidth), layout_(font, tabWidth, *this) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    blink_.callOnTimeout([this] {
        caretShown_ = !caretShown_;
        viewport()->update(CaretRectangle());
    });
}

void TextCanvas::SetDisplayFont(const QFont& font) {
    layout_ = LineLayout(font, tabWidth_, *this);
    Refresh();
}

void TextCanvas::SetTabWidth(int tabWidth) {
    tabWidth_ = tabWidth;
    SetDisplayFont(DisplayFont());
}

void TextCanvas::Refresh() {
    UpdateScrollBars();
    caretShown_ = hasFocus();
    const int halfPeriod = QApplication::cursorFlashTime() / 2;
    if (caretShown_ && halfPeriod > 0) {
        blink_.start(halfPeriod);
    } else {
        blink_.stop();
    }
    viewport()->update();
}

// Scrolling.

int TextCanvas::TopLine() const {
    return verticalScrollBar()->value();
}

int TextCanvas::LeftColumn() const {
    return horizontalScrollBar()->value();
}

int TextCanvas::VisibleLines() const {
    return std::max(1, viewport()->height() / layout_.LineHeight());
}

double TextCanvas::TextRoom() const {
    return viewport()->width() - kLeftMargin - kCaretWidth;
}

int TextCanvas::VisibleColumns() const {
    return std::max(1, static_cast<int>(TextRoom() / layout_.CharWidth()));
}

/// Sideways, by what the lines take on screen: tabs and wide letters take more room than their
/// count says.
void TextCanvas::UpdateScrollBars() {
    const NetlistColorizer& text = buffer_.Text();
    const int lines = text.LineCount();
    SetExtent(*verticalScrollBar(), lines - VisibleLines(), lines, VisibleLines());
    int last = 0;
    for (int line = 0; line < lines; ++line) {
        last = std::max(last, layout_.FirstColumnToFit(text.GetLine(line), TextRoom()));
    }
    SetExtent(*horizontalScrollBar(), last, text.MaxLineLength(), VisibleColumns());
}

void TextCanvas::ScrollToLine(int line) {
    ScrollTo(*verticalScrollBar(), std::clamp(line, 0, buffer_.Text().LineCount() - 1));
}

void TextCanvas::CenterLine(int line) {
    const bool inView = line >= TopLine() && line < TopLine() + VisibleLines();
    if (!inView) ScrollToLine(line - VisibleLines() / 2);
}

/// Sideways the caret lands a quarter of the width inside the edge that it crossed.
void TextCanvas::EnsureCaretVisible() {
    const auto [line, column] = buffer_.Caret();
    ScrollToLine(std::clamp(TopLine(), line - VisibleLines() + 1, line));

    const int width = VisibleColumns();
    QScrollBar& bar = *horizontalScrollBar();
    if (column < LeftColumn()) ScrollTo(bar, std::max(0, column - width / 4));
    if (column > LeftColumn() + width) ScrollTo(bar, column + width / 4 - width);
    // Tabs and wide letters take more room than their count says.
    while (CaretRectangle().right() >= viewport()->width() && LeftColumn() + 1 < column) {
        ScrollTo(bar, LeftColumn() + 1);
    }
}

void TextCanvas::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

void TextCanvas::resizeEvent(QResizeEvent* /*event*/) {
    UpdateScrollBars();
}

/// One line a notch; a touch pad's smaller steps add up.
void TextCanvas::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ %= QWheelEvent::DefaultDeltasPerStep;
    verticalScrollBar()->setValue(TopLine() - notches);
    UpdateScrollBars();
}

// Geometry.

QPointF TextCanvas::LineOrigin(int line) const {
    const std::string_view hidden =
        std::string_view(buffer_.Text().GetLine(line)).substr(0, LeftColumn());
    return {kLeftMargin - layout_.Extent(hidden),
            static_cast<double>(layout_.LineHeight()) * (line - TopLine())};
}

TextPosition TextCanvas::PositionAt(QPoint point) const {
    const int row = qFloor(static_cast<double>(point.y()) / layout_.LineHeight());
    const int line = ClampPosition(buffer_.Text(), {TopLine() + row, 0}).line;
    return {line,
            layout_.HitTestColumn(buffer_.Text().GetLine(line), point.x() - LineOrigin(line).x())};
}

QPoint TextCanvas::PointOf(TextPosition position) const {
    const std::string_view line = buffer_.Text().GetLine(position.line);
    const double x = layout_.Extent(line.substr(0, position.column));
    return (LineOrigin(position.line) + QPointF(x, 0)).toPoint();
}

QRect TextCanvas::CaretRectangle() const {
    return {PointOf(buffer_.Caret()), QSize(kCaretWidth, layout_.LineHeight())};
}

// Painting.

void TextCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), ToQColor(colors_.background));
    const int first = TopLine() + event->rect().top() / layout_.LineHeight();
    const int last = std::min(TopLine() + event->rect().bottom() / layout_.LineHeight(),
                              buffer_.Text().LineCount() - 1);
    for (int line = first; line <= last; ++line) DrawLine(painter, line);

    if (!caretShown_) return;
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(CaretRectangle(), Qt::white);
}

/// In runs of characters that look alike. Selected ones are shown inverted.
void TextCanvas::DrawLine(QPainter& painter, int line) const {
    const std::string_view text = buffer_.Text().GetLine(line);
    const std::vector<TextClass> classes = buffer_.Text().LineClasses(line);
    const auto lookOf = [&](int column) {
        return std::pair(classes[column], buffer_.Selection().IsSelected({line, column}));
    };
    const QPointF origin = LineOrigin(line);
    const double rightEdge = viewport()->width() - origin.x();
    double right = kLeftMargin - origin.x();
    const auto isShown = [&](int column) { return column < std::ssize(text) && right < rightEdge; };

    for (int column = LeftColumn(); isShown(column);) {
        const int start = column;
        const double left = right;
        while (isShown(column) && lookOf(column) == lookOf(start)) {
            right = layout_.Advance(right, text[column++]);
        }
        const auto [textClass, selected] = lookOf(start);
        if (selected) {
            painter.fillRect(
                QRectF(origin.x() + left, origin.y(), right - left, layout_.LineHeight()),
                ToQColor(colors_.normal));
        }
        painter.setPen(
            ToQColor(selected ? colors_.background : NetlistTextColor(textClass, colors_)));
        layout_.Draw(painter, origin, text.substr(start, column - start), left);
    }
}

void TextCanvas::focusInEvent(QFocusEvent* /*event*/) {
    Refresh();
}

void TextCanvas::focusOutEvent(QFocusEvent* /*event*/) {
    Refresh();
}

}  // namespace vorna
