/// The two scroll bars of a window that shows a Viewport.
#pragma once

#include <QSize>
#include <functional>

class QScrollBar;
class QWidget;

namespace vorna {

class Viewport;

/// The bars lie over the canvas, so that their coming and going never changes its scale.
class ViewportScrollBars {
public:
    /// `scrolled` is called after the user has moved the viewport with a bar.
    ViewportScrollBars(QWidget& canvas, Viewport& viewport, std::function<void()> scrolled);

    /// Shows, places and sets the bars after any change of the viewport.
    void Refresh();
    /// The canvas without the bars.
    QSize UncoveredSize() const;

private:
    QScrollBar* MakeBar(Qt::Orientation axis);

    QWidget& canvas_;
    Viewport& viewport_;
    std::function<void()> scrolled_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QWidget* corner_;
    int thickness_;
};

}  // namespace vorna
