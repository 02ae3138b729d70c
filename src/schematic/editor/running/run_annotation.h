/// What a run that ended leaves in a schematic or demo window: its power figures, written onto the
/// parts for the efficiency report and the run notes.
#pragma once

namespace vorna {

class CDrxView;
struct RunResult;

/// A run that accounted no power leaves no figures of an earlier one behind.
void AnnotateSheetFromRun(CDrxView& view, const RunResult& result);

}  // namespace vorna
