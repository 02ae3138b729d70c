/// Shows a text buffer: its coloured lines, the selection and the caret, scrolled by whole lines
/// and columns.
#pragma once

#include <QAbstractScrollArea>
#include <QTimer>

#include "text_and_parts/editor/text/line_layout.h"
#include "text_and_parts/library/text/text_buffer.h"

namespace vorna {

class TextCanvas : public QAbstractScrollArea {
public:
    TextCanvas(const TextBuffer& buffer, const NetlistTextColors& colors, const QFont& font,
               int tabWidth);

    const QFont& DisplayFont() const { return layout_.Font(); }
    void SetDisplayFont(const QFont& font);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int tabWidth);

    /// To be called after the text or the selection has changed.
    void Refresh();

    int TopLine() const;
    int LeftColumn() const;
    /// The whole lines that the window has room for.
    int VisibleLines() const;
    void ScrollToLine(int line);
    /// Unless the line is in view already.
    void CenterLine(int line);
    void EnsureCaretVisible();

    /// Between points of the viewport and the text; the point is the top of the caret.
    TextPosition PositionAt(QPoint point) const;
    QPoint PointOf(TextPosition position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QRect CaretRectangle() const;

private:
    /// The width in which the text is shown, the caret included.
    double TextRoom() const;
    int VisibleColumns() const;
    void UpdateScrollBars();
    /// Where the line starts, which is left of the window once that is scrolled sideways.
    QPointF LineOrigin(int line) const;
    void DrawLine(QPainter& painter, int line) const;

    const TextBuffer& buffer_;
    const NetlistTextColors& colors_;
    int tabWidth_;
    LineLayout layout_;
    QTimer blink_;
    bool caretShown_ = false;
    int wheelRemainder_ = 0;
};

}  // namespace vorna
