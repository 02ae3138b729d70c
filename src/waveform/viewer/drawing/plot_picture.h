/// The plot as the screen shows it, kept in a pixmap. Cursors and rubber bands are painted over it,
/// so moving them draws no curve, and the rows of a live run are added to it as they come.
#pragma once

#include <QPixmap>

#include "waveform/viewer/drawing/plot_layout.h"

namespace vorna {

struct ProfileSettings;

class PlotPicture {
public:
    PlotPicture(PlotModel& plot, const ProfileSettings& settings)
        : plot_(plot), settings_(settings) {}

    void Invalidate() { stale_ = true; }
    /// Lays out and draws the plot if it or the window has changed, and says whether it did.
    bool Update(QSize size, double pixelRatio);

    /// These two draw into a picture that is up to date, and leave a stale one alone.
    void DrawNewRows();
    void DrawOnTop(const PlotPane& pane, const PlotTrace& trace);

    const QPixmap& Pixmap() const { return pixmap_; }
    bool ShowsTraces() const { return geometry_.hasRoomForTraces; }

private:
    PlotModel& plot_;
    const ProfileSettings& settings_;
    QPixmap pixmap_;
    PlotGeometry geometry_;
    std::size_t rowsDrawn_ = 0;
    bool stale_ = true;
};

}  // namespace vorna
