/// Moves a cursor along its trace. Every move brings the cursor's values up to date from the cached
/// curve, or detaches the cursor if there is no data under it.
#pragma once

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

std::size_t CursorAxis(const PlotPane& pane, const PlotCursor& cursor);
/// Where its two lines cross.
Point CursorPixel(const PlotPane& pane, const PlotCursor& cursor);

/// It stays within its step.
void MoveCursorToAbscissa(const PlotPane& pane, PlotCursor& cursor, double abscissa);

/// To a value of the horizontal axis. In an eye diagram it takes the period nearest to where it
/// was; along X-Y and Nyquist curves it walks from where it was, up to 200 rows at a time.
void MoveCursorToPlottedX(const PlotPane& pane, PlotCursor& cursor, double x);
/// The same for the mouse, which may have left the plot.
void PlaceCursorAtColumn(const PlotPane& pane, PlotCursor& cursor, int column);

/// By rows; a negative count is to the left.
void StepCursor(const PlotPane& pane, PlotCursor& cursor, int count);

/// To the next (+1) or previous (-1) visible step, or by one window of an eye diagram.
void JumpCursorVisibleStep(const PlotPane& pane, PlotCursor& cursor, int direction);

/// Takes it off a hidden step, downwards if it can; detaches it when all steps are hidden.
void MoveCursorToVisibleStep(const PlotPane& pane, PlotCursor& cursor);

/// After limits, traces or data have changed: keeps a shown cursor on a visible curve of a visible
/// step, and between the horizontal limits.
void RefreshCursor(const PlotPane& pane, PlotCursor& cursor);

}  // namespace vorna
