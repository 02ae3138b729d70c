/// Opens the file of the user's own waveform functions for editing.
#pragma once

namespace vorna {

class AppContext;

/// Creates the file if it is missing. False after a failure that has been reported.
bool EditPlotDefs(AppContext& context);

}  // namespace vorna
