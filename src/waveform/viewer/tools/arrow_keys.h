/// The arrow keys of a waveform window move the selected cursor, or without one the mouse pointer.
#pragma once

class QKeyEvent;

namespace vorna {

class CRawView;

/// False for any other key.
bool HandleArrowKey(CRawView& view, const QKeyEvent& event);

}  // namespace vorna
