/// Writes traces as tab-separated text, one column each.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "waveform/data/expression/wave_expression.h"
#include "waveform/data/step_table.h"
#include "waveform/data/waveform_error.h"

namespace vorna {

enum class ComplexExportFormat { Polar, Cartesian };

struct ExportRequest {
    std::filesystem::path path;
    std::vector<std::string> traces;  ///< Names of variables, or expressions.
    ComplexExportFormat format = ComplexExportFormat::Polar;
    std::vector<bool> chosenSteps;  ///< Steps beyond its end are exported.
    ExpressionOptions options;

    bool IsStepExported(std::size_t step) const {
        return step >= chosenSteps.size() || chosenSteps[step];
    }
};

/// The file could not be created or written, as opposed to a request that the user can mend.
class ExportFileError : public WaveformError {
public:
    using WaveformError::WaveformError;
};

/// The middle row of a compressed parabola is written as six rows along it. Throws `WaveformError`,
/// and then leaves an older file as it was.
void ExportTraces(RawDataset& dataset, const StepTable& steps, const ExportRequest& request);

}  // namespace vorna
