/*
 * Builds the options of a run in three steps: the defaults from the settings, then each `.options`
 * card in turn, then a final value for `gmax`. `Apply` looks a card's name up in a table that maps
 * it to a member of `TaskOptions`, and the type of that member decides how the value is read.
 * Cards are applied in order, so the last of several that name the same option wins. A card that
 * earns a complaint changes nothing, and the rest are still applied.
 */
#include "engine/core/setup/read_options.h"

#include <variant>

#include "base/numeric.h"
#include "engine/frontend/run_log.h"

namespace vorna::VORNA_SOLVER {
namespace {

// One row of the table. The alternative that `member` holds selects the conversion in `Apply`, so
// a new option of one of these three types needs only a new row.
struct Option {
    std::string_view name;
    std::variant<Real TaskOptions::*, int TaskOptions::*, bool TaskOptions::*> member;
    // Added to `Real` members only; flags and integers ignore it.
    Real offset = 0;  ///< from the unit of the netlist to that of the engine
};

// Names are compared exactly as they are spelled here. `temp` and `tnom` are the two rows with an
// offset: a card that gives 27 stores 27 + `kZeroCelsius`.
constexpr Option kOptions[] = {
    {"reltol", &TaskOptions::reltol},
    {"abstol", &TaskOptions::abstol},
    {"vntol", &TaskOptions::vntol},
    {"chgtol", &TaskOptions::chgtol},
    {"trtol", &TaskOptions::trtol},
    {"sstol", &TaskOptions::sstol},
    {"gmin", &TaskOptions::gmin},
    {"gmax", &TaskOptions::gmax},
    {"gshunt", &TaskOptions::gshunt},
    {"cshunt", &TaskOptions::cshunt},
    {"cshuntintern", &TaskOptions::cshuntIntern},
    {"itl1", &TaskOptions::opIterations},
    {"itl2", &TaskOptions::sweepIterations},
    {"itl4", &TaskOptions::transientIterations},
    {"gminsteps", &TaskOptions::gminSteps},
    {"srcsteps", &TaskOptions::sourceSteps},
    {"maxstep", &TaskOptions::maxStep},
    {"minbreak", &TaskOptions::minBreak},
    {"stepslewrate", &TaskOptions::stepSlewRate},
    {"temp", &TaskOptions::temp, kZeroCelsius},
    {"tnom", &TaskOptions::tnom, kZeroCelsius},
    {"defl", &TaskOptions::defaultL},
    {"defw", &TaskOptions::defaultW},
    {"defad", &TaskOptions::defaultAd},
    {"defas", &TaskOptions::defaultAs},
    {"noopiter", &TaskOptions::noOpIter},
    {"debugop", &TaskOptions::debugOp},
    {"bypass", &TaskOptions::bypass},
    {"topologycheck", &TaskOptions::topologyCheck},
    {"gmincurrents", &TaskOptions::gminCurrents},
    {"thev_induc", &TaskOptions::thevInduc},
    {"dampinductors", &TaskOptions::dampInductors},
    {"flagloads", &TaskOptions::flagLoads},
    {"trytocompact", &TaskOptions::tryToCompact},
    {"badmos3", &TaskOptions::badMos3},
    {"plotreltol", &TaskOptions::plotReltol},
    {"plotvntol", &TaskOptions::plotVntol},
    {"plotabstol", &TaskOptions::plotAbstol},
    {"plotwinsize", &TaskOptions::plotWinSize},
    {"numdgt", &TaskOptions::numDigits},
    {"measdgt", &TaskOptions::measureDigits},
    {"baudrate", &TaskOptions::baudRate},
    {"delay", &TaskOptions::eyeDelay},
};

// Two of the words stand for the same method.
constexpr std::pair<std::string_view, IntegrationMethod> kMethods[] = {
    {"trap", IntegrationMethod::Trapezoidal},
    {"trapezoidal", IntegrationMethod::Trapezoidal},
    {"modtrap", IntegrationMethod::ModifiedTrapezoidal},
    {"gear", IntegrationMethod::Gear},
};

// Members that are not named here, such as `temp` and `gmax`, keep the initial values that
// `TaskOptions` gives them. Designated initialisers must follow the order in which the members are
// declared.
TaskOptions DefaultOptions(const EngineSettings& settings) {
    const EngineOptionDefaults& defaults = settings.options;
    return {.reltol = defaults.reltol,
            .abstol = defaults.abstol,
            .vntol = defaults.vntol,
            .chgtol = defaults.chgtol,
            .trtol = defaults.trtol,
            .sstol = defaults.sstol,
            .gmin = defaults.gmin,
            .method = defaults.method,
            .gminSteps = defaults.GminSteps(),
            .noOpIter = defaults.noOpIter,
            .bypass = defaults.bypass,
            .gminCurrents = defaults.gminAcrossCurrentSources,
            .thevInduc = defaults.idealInductors,
            .dampInductors = defaults.dampInductors,
            .plotReltol = defaults.plotRelTol,
            .plotVntol = defaults.plotVnTol,
            .plotAbstol = defaults.plotAbsTol,
            .plotWinSize = defaults.plotWinSize,
            .hacks = settings.hacks,
            .extraSpecialFunctions = settings.extraSpecialFunctions};
}

/// Returns the complaint, if there is one.
std::optional<std::string> Apply(const DeckOption& card, TaskOptions& options) {
    // The method is handled apart from the table because its value is a word and not a number.
    if (card.name == "method") {
        for (const auto& [word, method] : kMethods) {
            if (word != card.word) continue;
            options.method = method;
            return {};
        }
        return fmt::sprintf("Unknown integration method \"%s\"", card.word);
    }
    const Option* option = std::ranges::find(kOptions, card.name, &Option::name);
    if (option == std::end(kOptions)) return fmt::sprintf("Unknown option \"%s\"", card.name);

    // Null unless the member is a flag.
    const auto* flag = std::get_if<bool TaskOptions::*>(&option->member);
    if (flag && card.word.empty()) {
        // `number` is optional, and an empty optional compares unequal to 0. So "noopiter" alone
        // turns the flag on, as does "noopiter=1", while "noopiter=0" turns it off. A flag that
        // comes with a word but no number gets the complaint below.
        options.** flag = card.number != 0.0;
    } else if (!card.number) {
        return fmt::sprintf("Option \"%s\" needs a number", card.name);
    } else if (const auto* integer = std::get_if<int TaskOptions::*>(&option->member)) {
        // Rounded to a whole number, with negative values raised to 0: -3 becomes 0.
        options.** integer = std::max(RoundToInt(*card.number), 0);
    } else {
        options.*std::get<Real TaskOptions::*>(option->member) = *card.number + option->offset;
    }
    return {};
}

// Any `gmax` above 0.999 is kept. Otherwise it becomes the reciprocal of `gmin`: a `gmin` of 1e-12
// gives 1e12. The floor of 1e-50 keeps the division finite when `gmin` is 0, which then gives
// 1e50.
void ResolveGmax(TaskOptions& options, RunLog& log) {
    if (options.gmax > 0.999) return;
    const Real fallback = 1 / std::max<Real>(options.gmin, 1e-50);
    // Zero is replaced without a message; any other value at or below the limit, such as 0.5, is
    // reported first.
    if (options.gmax != 0) {
        log.LogErrorPrintf("Invalid Gmax: %g     Reseting to default: %g\n\n", options.gmax,
                           fallback);
    }
    options.gmax = fallback;
}

}  // namespace

TaskOptions CreateTaskOptions(const EngineSettings& settings, std::span<const DeckOption> cards,
                              RunLog& log) {
    TaskOptions options = DefaultOptions(settings);
    for (const DeckOption& card : cards) {
        if (const std::optional<std::string> complaint = Apply(card, options)) {
            // An option need not come from a card. Without one the complaint is logged with no
            // place in the netlist.
            log.LogErrorPrintf("%s\n", card.card ? card.card->Describe(*complaint) : *complaint);
        }
    }
    // This waits until all cards are applied, since `gmin` may be set by a card that follows the
    // one for `gmax`.
    ResolveGmax(options, log);
    return options;
}

}  // namespace vorna::VORNA_SOLVER
