/// "Select Displayed Steps": which runs of a stepped simulation a pane shows, or an export writes.
#pragma once

#include <optional>
#include <vector>

#include "waveform/data/step_table.h"

namespace vorna {

struct StepChoiceRequest {
    const StepTable* table = nullptr;
    std::vector<bool> chosen;  ///< One per run.
    bool forDisplay = true;    ///< Offers "Auto Range"; otherwise the steps are to be extracted.
    bool offerAllPanes = false;
    bool autorange = true;
    bool applyToAllPanes = true;
};

struct StepChoice {
    std::vector<bool> chosen;
    bool autorange = true;
    bool applyToAllPanes = true;
    bool changed = false;  ///< A run was chosen or dropped, or "Apply to All Panes" was switched.
};

/// Nothing after Cancel.
std::optional<StepChoice> RunStepsDialog(const StepChoiceRequest& request);

/// Of two texts in a column of the steps list: an empty one after any other, else by their values.
int CompareNumberTexts(std::string_view a, std::string_view b);

}  // namespace vorna
