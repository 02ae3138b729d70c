/// The blocks that one special-function element can stand for. Its model names the kind; the
/// kinds share one record, one set of states and one output stage.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER::special {

enum class Kind {
    kNone,
    kAnd,
    kOr,  ///< also "buf": a buffer is an OR gate with one input
    kSchmitt,
    kXor,  ///< exactly one input high
    kSrFlop,
    kDFlop,
    kAmp,
    kOta,
    kOnOffController,  ///< minimum on, minimum off and maximum on times
    kVaristor,
    kSwitchYard,
    kOscillator,     ///< timed by an external capacitor and resistor
    kPwmController,  ///< clocked: on at a clock edge, off when the sensed signal reaches the error
    kModulator,
    kDac5,
    kCounter,
    kSampleHold,
    kPhaseDetector,
    kSpiDac,
    kSmbusDac,
};

/// The kind that a model name stands for, or `kNone`. The names compare exactly. Three kinds are
/// known only when `withExtras` is set.
Kind LookupSpecialFunction(std::string_view name, bool withExtras);

template <class T>
bool IsAnyOf(T value, std::initializer_list<T> values) {
    return std::ranges::find(values, value) != values.end();
}

/// Kinds whose output follows their decision after the delay `td`.
inline bool HasDelay(Kind kind) {
    using enum Kind;
    return IsAnyOf(kind, {kAnd, kOr, kSchmitt, kXor, kSrFlop, kDFlop, kOnOffController});
}

/// Kinds whose time points may not step across a change of decision by more than `tripdt`.
inline bool TimesTransitions(Kind kind) {
    using enum Kind;
    return HasDelay(kind) || IsAnyOf(kind, {kOscillator, kPwmController});
}

/// Kinds whose output is kept from lingering between its levels for longer than `tripdt`.
inline bool GuardsCrossings(Kind kind) {
    using enum Kind;
    return TimesTransitions(kind) || IsAnyOf(kind, {kSwitchYard, kCounter});
}

/// Kinds that the operating point holds at their initial condition instead of evaluating them.
inline bool StartsAtInitialCondition(Kind kind) {
    using enum Kind;
    return !IsAnyOf(kind, {kAnd, kOr, kSchmitt, kOta, kVaristor, kSwitchYard, kOscillator,
                           kModulator, kDac5, kSampleHold});
}

}  // namespace vorna::VORNA_SOLVER::special
