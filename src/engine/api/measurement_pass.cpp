/*
 * Gathers from each step what the .four and .meas cards need, then evaluates the cards on the
 * finished waveform file. NoteStep has to be called in the order of the run, because curves are
 * matched to steps by position. Run opens the file, merges the function definitions and hands one
 * context to the Fourier analyses and then to the measurements, logging each report. The context's
 * callbacks refer to locals of Run, so they must not be kept beyond it.
 */
#include "engine/api/measurement_pass.h"

#include "base/expression/tokenizer.h"
#include "waveform/data/expression/plot_defs.h"
#include "waveform/data/measure/fourier.h"
#include "waveform/data/measure/measure.h"

namespace vorna {
namespace {

// Looks up each name token of `card` in the deck. Names without a parameter value, such as those
// of functions or traces, are passed over.
void CollectParameters(std::string_view card, const Deck& deck, NameMap<double>& parameters) {
    for (ExpressionToken token = ReadExpressionToken(card, 0, {}); token.kind != TokenKind::kEnd;
         token = ReadExpressionToken(card, token.begin + token.text.size(), {})) {
        if (token.kind != TokenKind::kName) continue;
        const std::string name = ToLower(token.text);
        if (const std::optional<double> value = deck.ParameterValue(name))
            parameters[name] = *value;
    }
}

void WriteReport(const MeasureReport& report, RunLog& log) {
    if (!report.text.empty()) log.Write('\n' + report.text);
    if (report.hasErrors) log.MarkErrors();
}

}  // namespace

void MeasurementPass::NoteStep(const Deck& deck, double celsius, int digits) {
    // Without cards no step is stored, and Run then returns before it opens the waveform file.
    if (deck.fourierCards.empty() && deck.measurements.empty()) return;
    Step step{deck.fourierCards, deck.measurements, {{"temp", celsius}}};
    for (const std::string& card : step.fourierCards)
        CollectParameters(card, deck, step.parameters);
    for (const std::string& card : step.measurements)
        CollectParameters(card, deck, step.parameters);
    if (steps_.empty()) functions_ = deck.Functions();
    // A card may call a function whose body uses a parameter that the card itself doesn't name.
    for (const DeckFunction& function : functions_)
        CollectParameters(function.body, deck, step.parameters);
    steps_.push_back(std::move(step));
    digits_ = digits;
}

void MeasurementPass::Run(const RunRequest& request, const StepTable& steps, EngineHost& host,
                          Progress& progress, RunLog& log) const {
    if (steps_.empty()) return;
    RawDataset dataset(request.waveformFile);
    host.BackAnnotate(dataset);

    const EngineSettings& settings = request.settings;
    PlotDefsStore definitions;
    definitions.Read(settings.plotDefinitions);
    // The deck's own functions win over the user's of the same name.
    for (const DeckFunction& function : functions_)
        definitions.DefineFunction(function.name, {function.arguments, function.body});
    MeasureContext context{dataset,
                           {settings.frontEnd.notation, settings.radianMeasure, &definitions},
                           steps,
                           digits_};
    // A file without step rows still has one curve, and the count is a divisor in StepOfCurve.
    // With 2 steps and 6 curves, curves 0 to 2 belong to step 0 and 3 to 5 to step 1.
    const std::size_t curveCount = std::max<std::size_t>(context.StepRows().size(), 1);
    context.findParameter = [&](std::size_t curve, const std::string& name) {
        const NameMap<double>& parameters = StepOfCurve(curve, curveCount).parameters;
        const auto found = parameters.find(name);
        return found == parameters.end() ? std::nullopt : std::optional(found->second);
    };
    context.keepInTouch = [&] {
        progress.Report([] { return std::string("Measuring the waveforms..."); });
    };

    WriteReport(RunFourierAnalyses(Cards(&Step::fourierCards, curveCount), context), log);
    WriteReport(RunMeasurements(Cards(&Step::measurements, curveCount), context), log);
}

// Turns the lists around: from one list of cards for each step to one MeasureCard for each card,
// holding its text for every curve. The first step sets the number of cards; a later step with
// fewer makes at() throw.
std::vector<MeasureCard> MeasurementPass::Cards(std::vector<std::string> Step::*kind,
                                                std::size_t curveCount) const {
    std::vector<MeasureCard> cards((steps_.front().*kind).size());
    for (std::size_t curve = 0; curve < curveCount; ++curve) {
        const std::vector<std::string>& texts = StepOfCurve(curve, curveCount).*kind;
        for (std::size_t i = 0; i < cards.size(); ++i) cards[i].texts.push_back(texts.at(i));
    }
    return cards;
}

}  // namespace vorna
