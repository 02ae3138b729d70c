#include "engine/devices/basic/sources/pulse_check.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace vorna::VORNA_SOLVER {
namespace {

/// Where the times stand among the numbers of a pulse.
enum Place : std::size_t { kDelay = 2, kRise, kFall, kOnTime, kPeriod };

/// The numbers up to the period, with 0 for those that the card leaves out.
using PulseNumbers = std::array<Real, kPeriod + 1>;

void ZeroNegativeTimes(std::string_view name, PulseNumbers& pulse, RunLog& log) {
    constexpr std::pair<Place, const char*> kTimes[] = {
        {kDelay, "Tdelay"}, {kRise, "Trise"},    {kFall, "Tfall"},
        {kOnTime, "Ton"},   {kPeriod, "period"},
    };
    for (const auto& [place, word] : kTimes) {
        if (pulse[place] >= 0) continue;
        log.LogErrorPrintf("WARNING: Negative %s given for %s, setting to zero\n", word, name);
        pulse[place] = 0;
    }
}

void LengthenPeriod(std::string_view name, PulseNumbers& pulse, RunLog& log) {
    const Real needed = pulse[kOnTime] + pulse[kFall] + pulse[kRise];
    if (pulse[kPeriod] >= needed) return;
    if ((needed - pulse[kPeriod]) / (needed + pulse[kPeriod]) > 1e-6) {
        log.LogPrintf(
            "WARNING: Specified period is not longer than the sum of Trise, Tfall, and Ton for %s."
            "  Increasing period to %g\n",
            name, needed);
    }
    pulse[kPeriod] = needed;
}

/// A tenth of the shorter level stretch or, failing that, of whatever time the pulse has. An off
/// time no longer than the rounding of the period's sum is none: a period lengthened to hold the
/// pulse leaves such a residue, and it would otherwise set the edges, differently in each build.
Real DefaultEdgeTime(const PulseNumbers& pulse) {
    const Real offTime = pulse[kPeriod] - pulse[kOnTime] - pulse[kRise] - pulse[kFall];
    const Real residue = 16 * std::numeric_limits<double>::epsilon() * pulse[kPeriod];
    if (offTime > residue && (pulse[kOnTime] == 0 || offTime < pulse[kOnTime]))
        return 0.1 * offTime;
    for (const Place place : {kOnTime, kRise, kFall}) {
        if (pulse[place] > 0) return 0.1 * pulse[place];
    }
    return 1e-8;
}

/// Takes what the new edges need from the on-time.
void FitIntoPeriod(PulseNumbers& pulse) {
    const Real afterRise = pulse[kPeriod] - pulse[kRise];
    if (afterRise <= 0) {
        pulse[kRise] = pulse[kPeriod];
        pulse[kFall] = pulse[kOnTime] = 0;
    } else if (afterRise <= pulse[kOnTime]) {
        pulse[kOnTime] = afterRise;
    } else {
        pulse[kFall] = std::min(pulse[kFall], afterRise);
        pulse[kOnTime] = std::min(pulse[kOnTime], afterRise - pulse[kFall]);
    }
}

}  // namespace

void CheckPulseTimes(std::string_view name, std::span<Real> numbers, RunLog& log) {
    PulseNumbers pulse{};
    const std::size_t given = std::min(numbers.size(), pulse.size());
    std::copy_n(numbers.begin(), given, pulse.begin());

    ZeroNegativeTimes(name, pulse, log);
    if (given > kPeriod) LengthenPeriod(name, pulse, log);

    const Real edgeTime = DefaultEdgeTime(pulse);
    for (const auto& [place, word] : {std::pair(kRise, "rise"), std::pair(kFall, "fall")}) {
        if (given <= place || pulse[place] != 0) continue;
        pulse[place] = edgeTime;
        log.LogPrintf("Limiting %s time of source %s to %g\n", word, name, edgeTime);
    }
    if (pulse[kPeriod] != 0) FitIntoPeriod(pulse);

    std::copy_n(pulse.begin(), given, numbers.begin());
}

}  // namespace vorna::VORNA_SOLVER
