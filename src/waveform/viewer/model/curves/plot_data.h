/// What the panes of one window draw from: the data set, and the curves computed from it so far.
#pragma once

#include <functional>
#include <memory>

#include "waveform/viewer/model/curves/trace_curve.h"

namespace vorna {

class PlotData {
public:
    /// Their `definitions` must outlive this. A change counts for curves made afterwards.
    ExpressionOptions options;
    StatusSink showStatus;
    /// Told when variables cannot be read from the file.
    std::function<void(const std::string& text)> showError;

    /// Forgets all curves. The data set, which may be null, must live until it is replaced.
    void SetDataset(RawDataset* dataset);

    const RawDataset* Dataset() const { return dataset_; }
    bool HasRows() const { return dataset_ && dataset_->RowCount() > 0; }
    bool IsComplex() const { return dataset_ && dataset_->IsComplex(); }
    bool IsReal() const { return dataset_ && !dataset_->IsComplex(); }
    bool IsStepped() const { return dataset_ && dataset_->Header().flags.stepped; }
    /// Unstepped data counts as one step; 0 without rows.
    std::size_t StepCount() const;

    /// Compiles the text and loads its variables on first use. Null if either fails.
    const TraceCurve* Curve(std::string_view text) const;
    /// Frees the curves that no longer appear anywhere.
    void KeepCurves(const std::function<bool(const std::string& text)>& isInUse);

private:
    std::unique_ptr<TraceCurve> MakeCurve(std::string_view text) const;

    RawDataset* dataset_ = nullptr;
    mutable NameMap<std::unique_ptr<TraceCurve>> curves_;
};

}  // namespace vorna
