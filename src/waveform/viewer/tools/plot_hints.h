/// What the status line says about the place under the pointer.
#pragma once

#include <QTimer>

#include "waveform/viewer/tools/plot_hit.h"

namespace vorna {

class StatusLine;
struct ProfileSettings;

/// What a click would do there, or the values at the point. Empty outside the panes.
std::string HoverHint(const PlotModel& plot, const PlotHit& hit, Point point, Notation notation);

/// The size of a zoom box in plot units, with what follows from it: a frequency, a slope in ohms,
/// the capacitance that the gate current would charge that fast.
std::string ZoomBoxHint(const PlotPane& pane, Point from, Point to,
                        const ProfileSettings& settings);

/// Keeps a hint in the status line for a while, even against the progress of a run.
class StatusHint {
public:
    explicit StatusHint(StatusLine& status);

    void Show(std::string_view text);
    void Clear();

private:
    StatusLine& status_;
    QTimer timer_;
};

}  // namespace vorna
