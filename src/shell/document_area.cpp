/*
 * Darkens the background of the MDI area and paints a greyed icon at the centre of its viewport,
 * after the base class has painted, so that the mark is not covered by the ground.
 */
#include "shell/document_area.h"

#include <QPainter>
#include <QStyle>

#include "platform/artwork.h"

namespace vorna {

DocumentArea::DocumentArea() {
    setBackground(palette().window().color().darker(110));
    setActivationOrder(ActivationHistoryOrder);
}

void DocumentArea::paintEvent(QPaintEvent* event) {
    constexpr QSize kMarkSize(144, 144);
    QMdiArea::paintEvent(event);
    QPainter painter(viewport());
    Icon("vorna").paint(
        &painter,
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kMarkSize, viewport()->rect()),
        Qt::AlignCenter, QIcon::Disabled);
}

}  // namespace vorna
