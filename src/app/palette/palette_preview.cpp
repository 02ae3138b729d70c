#include "app/palette/palette_preview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

namespace vorna {

PalettePreview::PalettePreview() {
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Taking the focus finishes a number that is being typed before the item changes.
    setFocusPolicy(Qt::ClickFocus);
}

void PalettePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.save();
    Draw(painter);
    painter.restore();
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PalettePreview::mouseMoveEvent(QMouseEvent* event) {
    if (!rect().contains(event->pos())) return leaveEvent(event);
    emit HintChanged("Click to edit " + HitTest(event->pos()).subject + " color");
}

void PalettePreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit ItemPicked(HitTest(event->pos()).item);
}

void PalettePreview::leaveEvent(QEvent*) {
    emit HintChanged(IdleHint());
}

bool IsNearPath(QPoint point, const QPainterPath& path, double distance) {
    QPainterPathStroker stroker;
    stroker.setWidth(2 * distance + 1);
    return stroker.createStroke(path).contains(point);
}

}  // namespace vorna
