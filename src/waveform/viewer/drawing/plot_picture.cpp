/*
 * Keeps a drawn plot until it is marked stale or its size in pixels changes. A full update records
 * the geometry and the number of rows drawn, and the incremental calls build on both.
 */
#include "waveform/viewer/drawing/plot_picture.h"

#include <QPainter>

#include "platform/qt_text.h"
#include "settings/profile_settings.h"
#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/drawing/plot_painter.h"
#include "waveform/viewer/drawing/trace_painter.h"

namespace vorna {

bool PlotPicture::Update(QSize size, double pixelRatio) {
    // At least one pixel, because Qt can't paint on a null pixmap.
    const QSize pixels = (size * pixelRatio).expandedTo({1, 1});
    if (!stale_ && pixmap_.size() == pixels) return false;
    stale_ = false;

    pixmap_ = QPixmap(pixels);
    pixmap_.setDevicePixelRatio(pixelRatio);
    pixmap_.fill(ToQColor(settings_.colors.waveform.Background()));
    QPainter painter(&pixmap_);
    geometry_ = DrawPlot({painter, PlotMedium::Screen, settings_}, plot_, QRect({}, size));
    rowsDrawn_ = plot_.Data().HasRows() ? plot_.Data().Dataset()->RowCount() : 0;
    return true;
}

void PlotPicture::DrawNewRows() {
    // Without earlier rows there is nothing to continue, so the next `Update` must draw
    // everything.
    if (rowsDrawn_ == 0) Invalidate();
    if (stale_ || !ShowsTraces()) return;
    QPainter painter(&pixmap_);
    const PlotCanvas canvas(painter, PlotMedium::Screen, settings_);
    for (const PlotPane& pane : plot_.Panes()) {
        // Starts at the last row already drawn, so the new part joins on: after 100 rows, at index
        // 99.
        for (const PlotTrace& trace : pane.traces) DrawTrace(canvas, pane, trace, rowsDrawn_ - 1);
    }
    rowsDrawn_ = plot_.Data().Dataset()->RowCount();
}

void PlotPicture::DrawOnTop(const PlotPane& pane, const PlotTrace& trace) {
    if (stale_ || !ShowsTraces()) return;
    QPainter painter(&pixmap_);
    DrawTrace({painter, PlotMedium::Screen, settings_}, pane, trace);
}

}  // namespace vorna
