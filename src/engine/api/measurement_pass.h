/// Collects the .four and .meas cards while a run goes through its steps, and evaluates them on the
/// finished waveform file.
#pragma once

#include <string>
#include <vector>

#include "base/text.h"
#include "engine/api/progress.h"
#include "engine/api/run_request.h"
#include "engine/frontend/deck.h"
#include "engine/frontend/run_log.h"
#include "waveform/data/measure/measure_context.h"

namespace vorna {

class MeasurementPass {
public:
    /// Keeps what the cards need of a step, so that its deck can go.
    void NoteStep(const Deck& deck, double celsius, int digits);

    /// Adds the results to the log. A measurement that fails is an error there, but not of the run.
    void Run(const RunRequest& request, const StepTable& steps, EngineHost& host,
             Progress& progress, RunLog& log) const;

private:
    struct Step {
        std::vector<std::string> fourierCards;
        std::vector<std::string> measurements;
        NameMap<double> parameters;  ///< Only those that the cards and the functions name.
    };

    /// A DC sweep of several sources draws several of the file's curves in each step.
    const Step& StepOfCurve(std::size_t curve, std::size_t curveCount) const {
        return steps_[curve * steps_.size() / curveCount];
    }
    std::vector<MeasureCard> Cards(std::vector<std::string> Step::*kind,
                                   std::size_t curveCount) const;

    std::vector<Step> steps_;
    std::vector<DeckFunction> functions_;  ///< The same in every step.
    int digits_ = 0;
};

}  // namespace vorna
