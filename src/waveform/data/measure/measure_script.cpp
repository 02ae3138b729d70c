/*
 * Reads a script once, runs its measurements on existing data and saves the report. All
 * definitions are collected before the first measurement runs, so they may stand below the cards
 * that use them. Problems with reading or saving come back as a message instead of an exception.
 */
#include "waveform/data/measure/measure_script.h"

#include <fmt/printf.h>

#include "base/expression/parser.h"
#include "base/file.h"
#include "base/path.h"
#include "waveform/data/expression/card_scanner.h"
#include "waveform/data/expression/plot_defs.h"
#include "waveform/data/measure/measure.h"

namespace vorna {
namespace {

/// Returns the .meas cards, and adds the definitions outside subcircuits to `definitions`.
std::vector<MeasureCard> ReadScript(std::string_view text, PlotDefsStore& definitions,
                                    MeasureReport& report) {
    std::vector<MeasureCard> measurements;
    int subcircuitDepth = 0;
    for (const std::string& card : SplitCards(text)) {
        const std::string command = CardScanner(card).DotCommand();
        if (command == "end") break;
        // Adds 1 at .subckt and takes 1 off at .ends, so nested subcircuits are skipped whole,
        // their .meas cards included.
        subcircuitDepth += (command == "subckt") - (command == "ends");
        if (subcircuitDepth > 0) continue;
        if (command == "meas" || command == "measure") measurements.push_back({{card}});
        try {
            definitions.Define(card);
        } catch (const SyntaxError& error) {
            // A faulty card is noted and reading goes on.
            report.AddFaultyCard(card, error.what());
        }
    }
    return measurements;
}

}  // namespace

fs::path MeasureOutputPath(const fs::path& script) {
    return OutputPathBeside(script, ".mout");
}

std::optional<std::string> RunMeasureScript(const fs::path& script, const fs::path& output,
                                            MeasureContext context) {
    // Checked before anything is read or written, since saving would destroy the script or the
    // waveforms.
    if (IsSameFile(output, script) || IsSameFile(output, context.dataset.Path())) {
        return fmt::sprintf("The results would replace their own input \"%s\"", output.native());
    }
    PlotDefsStore definitions;
    // Works on a copy, so the script's definitions do not reach the caller's store. The context
    // points to this local, which must last until the measurements are done.
    if (context.options.definitions) definitions = *context.options.definitions;
    context.options.definitions = &definitions;
    try {
        MeasureReport faults;
        const std::vector<MeasureCard> cards = ReadScript(ReadFile(script), definitions, faults);
        const std::string results = RunMeasurements(cards, context).text;
        // Failed measurements leave text too, so this means that no card applied.
        if (results.empty()) {
            return fmt::sprintf("\"%s\" holds no .meas statement for this analysis",
                                script.native());
        }
        SaveFile(output, WithCrLf(faults.text + results));
    } catch (const FileError& error) {
        return error.what();
    }
    return std::nullopt;
}

}  // namespace vorna
