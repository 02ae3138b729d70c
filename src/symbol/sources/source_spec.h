/// The value text of an independent source, such as `SINE(0 1 1k) AC 1 Rser=50`, taken apart into
/// the fields of the source dialogs and put together again.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorna {

enum class SourceFunctionKind { None, Pulse, Sine, Exp, Sffm, Pwl, Table };

inline constexpr std::size_t kSourceParameterCount = 8;

/// A corner of a PWL waveform. In a table, `time` is the voltage.
struct SourcePoint {
    std::string time;
    std::string value;

    friend bool operator==(const SourcePoint&, const SourcePoint&) = default;
};

struct SourceSpec {
    bool isVoltage = true;
    std::string dcValue = {};
    std::string seriesResistance = {};
    std::string parallelCapacitance = {};
    std::string acAmplitude = {};
    std::string acPhase = {};
    bool isLoad = false;
    SourceFunctionKind kind = SourceFunctionKind::None;
    std::array<std::string, kSourceParameterCount> parameters = {};
    std::vector<SourcePoint> extraPoints = {};  ///< Those beyond the four in `parameters`.
};

/// The three attributes that hold a source's value.
struct SourceValueSpec {
    std::string value;      ///< The function, or else the DC value.
    std::string value2;     ///< The AC amplitude and phase.
    std::string spiceLine;  ///< The parasitics, or "load".
};

constexpr bool TakesPoints(SourceFunctionKind kind) {
    return kind == SourceFunctionKind::Pwl || kind == SourceFunctionKind::Table;
}

/// Whatever is not understood, and all after a ';', is passed over.
SourceSpec ParseSourceSpec(std::string_view text, bool isVoltage);
SourceValueSpec ComposeSourceValue(const SourceSpec& spec);

/// True when parsing and composing would lose some of the text: a PWL file or repetition, a sound
/// file, a DC value beside a function, a comment. The generic attribute editor takes such sources.
bool NeedsGenericSourceEditor(std::string_view text, bool isVoltage);

}  // namespace vorna
