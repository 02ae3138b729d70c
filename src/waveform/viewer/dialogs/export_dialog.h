/// "Select Traces to Export": the traces, the file and, for stepped data, the runs to write as
/// text.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "waveform/data/spectra/trace_export.h"

namespace vorna {

struct ExportDialogRequest {
    std::vector<std::string> names;  ///< Variables and the expressions that panes plot, in order.
    std::vector<bool> plotted;       ///< Of the same length: these start selected.
    std::filesystem::path path;
    bool isComplex = false;
    const StepTable* steps = nullptr;  ///< With more than one run, they can be chosen.
    std::vector<bool> shownSteps;      ///< The runs that some pane shows.
    /// Writes the file; a `WaveformError` keeps the dialog open, unless it is an `ExportFileError`.
    std::function<void(const ExportRequest&)> write;
    bool sizeGrip = true;
};

/// True when the file was written.
bool RunExportDialog(const ExportDialogRequest& request);

}  // namespace vorna
