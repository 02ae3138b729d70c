/*
 * Caches the curves of one data set by their text. Curve makes a missing one through MakeCurve and
 * stores a failure as null, so a bad text is not tried or reported again until KeepCurves or
 * SetDataset removes its entry.
 */
#include "waveform/viewer/model/curves/plot_data.h"

#include <fmt/printf.h>

#include "waveform/data/waveform_error.h"

namespace vorna {

void PlotData::SetDataset(RawDataset* dataset) {
    // The curves were built on the old data set and must not outlast it.
    curves_.clear();
    dataset_ = dataset;
}

std::size_t PlotData::StepCount() const {
    return HasRows() ? std::max<std::size_t>(dataset_->CountSteps(), 1) : 0;
}

const TraceCurve* PlotData::Curve(std::string_view text) const {
    if (!dataset_ || text.empty()) return nullptr;
    auto found = curves_.find(text);
    if (found != curves_.end()) return found->second.get();

    // The empty entry comes first: a message about the file may well cause a repaint.
    curves_.emplace(text, nullptr);
    std::unique_ptr<TraceCurve> curve = MakeCurve(text);
    // Looks the entry up afresh, because a repaint during MakeCurve may have changed the map.
    return curves_.insert_or_assign(std::string(text), std::move(curve)).first->second.get();
}

void PlotData::KeepCurves(const std::function<bool(const std::string& text)>& isInUse) {
    std::erase_if(curves_, [&](const auto& entry) { return !isInUse(entry.first); });
}

std::unique_ptr<TraceCurve> PlotData::MakeCurve(std::string_view text) const {
    if (FindExpressionError(text, *dataset_, options)) return nullptr;
    auto curve = std::make_unique<TraceCurve>(text, *dataset_, options);
    try {
        LoadNeededVariables(*dataset_, curve->Variables(), showStatus);
        return curve;
    } catch (const WaveformError&) {
        if (showError) {
            showError(fmt::sprintf("Trouble reading waveform file: %s", dataset_->Path().string()));
        }
        return nullptr;
    }
}

}  // namespace vorna
