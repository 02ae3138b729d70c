/*
 * Keeps two scroll bars and their corner piece in step with a Viewport, in both directions. A bar
 * moved by the user scrolls the viewport and then calls `scrolled_`. Refresh carries the
 * viewport's state back to the bars with their signals blocked, so an update does not scroll
 * again.
 */
#include "schematic/drawing/viewport_scroll_bars.h"

#include <QScrollBar>

#include "schematic/drawing/viewport.h"

namespace vorna {
namespace {

constexpr int kStepsPerPage = 20;

void ShowRange(QScrollBar& bar, Viewport::ScrollRange range, int page) {
    const QSignalBlocker blocker(bar);
    // The range comes before the value, because setValue clamps to the current range.
    bar.setRange(0, range.maximum);
    bar.setPageStep(page);
    // A page of 400 pixels gives steps of 20; a page under 20 would give 0, so 1 is the least.
    bar.setSingleStep(std::max(page / kStepsPerPage, 1));
    bar.setValue(range.position);
    bar.setVisible(range.maximum > 0);
}

}  // namespace

ViewportScrollBars::ViewportScrollBars(QWidget& canvas, Viewport& viewport,
                                       std::function<void()> scrolled)
    : canvas_(canvas),
      viewport_(viewport),
      scrolled_(std::move(scrolled)),
      horizontal_(MakeBar(Qt::Horizontal)),
      vertical_(MakeBar(Qt::Vertical)),
      corner_(new QWidget(&canvas)),
      thickness_(vertical_->sizeHint().width()) {
    for (QWidget* part : std::initializer_list<QWidget*>{horizontal_, vertical_, corner_}) {
        // Otherwise a mouse event that a bar leaves unhandled would reach the canvas below.
        part->setAttribute(Qt::WA_NoMousePropagation);
        part->setAutoFillBackground(true);
        part->setCursor(Qt::ArrowCursor);
        part->hide();
    }
    viewport.SetScrollBarThickness(thickness_);
}

QScrollBar* ViewportScrollBars::MakeBar(Qt::Orientation axis) {
    auto* bar = new QScrollBar(axis, &canvas_);
    QObject::connect(bar, &QScrollBar::valueChanged, [this, axis](int position) {
        // ScrollBy takes a distance: a bar moved to 30 with the viewport at 10 scrolls by 20.
        const int step = position - viewport_.Scrolling(axis).position;
        viewport_.ScrollBy(axis == Qt::Horizontal ? QPoint(step, 0) : QPoint(0, step));
        scrolled_();
    });
    return bar;
}

void ViewportScrollBars::Refresh() {
    ShowRange(*horizontal_, viewport_.Scrolling(Qt::Horizontal), canvas_.width());
    ShowRange(*vertical_, viewport_.Scrolling(Qt::Vertical), canvas_.height());
    // Read after both ShowRange calls, since it depends on which bars they have hidden.
    const QSize free = UncoveredSize();
    horizontal_->setGeometry(0, free.height(), free.width(), thickness_);
    vertical_->setGeometry(free.width(), 0, thickness_, free.height());
    corner_->setGeometry(free.width(), free.height(), thickness_, thickness_);
    corner_->setVisible(!horizontal_->isHidden() && !vertical_->isHidden());
}

QSize ViewportScrollBars::UncoveredSize() const {
    // isHidden, unlike isVisible, gives the right answer before the window is shown. With only the
    // vertical bar, 400 by 300 and a thickness of 16 give 384 by 300.
    return canvas_.size() - QSize(!vertical_->isHidden(), !horizontal_->isHidden()) * thickness_;
}

}  // namespace vorna
