/*
 * Turns a model name into its kind by a linear search through one table, in which several names
 * may share a kind, as "or" and "buf" do.
 */
#include "engine/devices/basic/special/kinds.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

struct KindName {
    std::string_view name;
    Kind kind;
    bool extra = false;  ///< known only on request
};

constexpr KindName kKindNames[] = {
    {"pwmctl", Kind::kPwmController, true},
    {"and", Kind::kAnd},
    {"or", Kind::kOr},
    {"buf", Kind::kOr},
    {"schmitt", Kind::kSchmitt},
    {"xor", Kind::kXor},
    {"srflop", Kind::kSrFlop},
    {"dflop", Kind::kDFlop},
    {"amp", Kind::kAmp},
    {"ota", Kind::kOta},
    {"varistor", Kind::kVaristor},
    {"switchyard", Kind::kSwitchYard},
    {"modulator", Kind::kModulator},
    {"dac5", Kind::kDac5},
    {"counter", Kind::kCounter},
    {"samplehold", Kind::kSampleHold},
    {"phasedet", Kind::kPhaseDetector},
    {"spidac", Kind::kSpiDac},
    {"smbusdac", Kind::kSmbusDac},
    {"onoffctl", Kind::kOnOffController, true},
    {"ctosc", Kind::kOscillator, true},
};

}  // namespace

Kind LookupSpecialFunction(std::string_view name, bool withExtras) {
    for (const KindName& entry : kKindNames) {
        // The condition groups as (not extra, or extras wanted). A match ends the search either
        // way: "ctosc" without extras gives kNone, just like an unknown name, and callers cannot
        // tell the two apart.
        if (entry.name == name) return !entry.extra || withExtras ? entry.kind : Kind::kNone;
    }
    return Kind::kNone;
}

}  // namespace vorna::VORNA_SOLVER::special
