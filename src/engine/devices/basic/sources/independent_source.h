/// What the independent voltage and current sources share: a DC value, an AC stimulus, a waveform,
/// and the parameters that give them.
#pragma once

#include <memory>

#include "engine/core/device/device.h"
#include "engine/devices/basic/sources/waveform.h"

namespace vorna::VORNA_SOLVER {

enum class WaveformKind { None, Pulse, Sine, Exp, Sffm, Pwl };

struct IndependentSource : InstanceOf<> {
    Given<Real> dc;
    Given<Real> acMagnitude;
    Given<Real> acPhase;  ///< degrees
    bool acKeyword;

    WaveformKind waveformKind;
    std::vector<Real> waveformNumbers;
    std::string waveFile;
    int channel;
    std::unique_ptr<Waveform> waveform;  ///< made from the members above by `PrepareWaveform`

    NodePair Terminals() const { return {node[0], node[1]}; }
    bool IsTopLevel() const { return name.find(':') == std::string::npos; }
    bool HasAc() const { return acKeyword || acMagnitude.given || acPhase.given; }
    bool HasValue() const { return dc.given || HasAc() || waveformKind != WaveformKind::None; }
    Complex AcStimulus() const;

    void ReadAc(ParamValue& value);
    void ReadWaveform(WaveformKind kind, ParamValue& value);

    enum class SoundCleanUp { Quiet, Logged };
    /// Reads the sound file, and checks and corrects the numbers of the waveform.
    void PrepareWaveform(Circuit& circuit, SoundCleanUp cleanUp);

    /// Whether the analysis takes the DC value even if there is a waveform.
    bool UsesDcValue(const Circuit& circuit) const {
        return dc.given && (circuit.mode == Mode::DcOp || circuit.mode == Mode::DcSweep);
    }
    /// From 0 to 1: how far `.tran ... startup` has turned the source on.
    Real StartupFactor(const Circuit& circuit) const;
    /// Sets a breakpoint on the waveform's next corner.
    void ScheduleCorner(Circuit& circuit) const;
};

/// The time at which waveforms are read: 0 in the DC modes.
inline Real WaveformTime(const Circuit& circuit) {
    return circuit.IsDc() ? 0 : circuit.time;
}

/// Sets a breakpoint on the end of the start-up ramp.
void ScheduleStartupEnd(Circuit& circuit);

template <class Source, WaveformKind kKind>
void ReadWaveformParam(Source& source, ParamValue& value) {
    source.ReadWaveform(kKind, value);
}

template <class Source>
inline constexpr Param<Source> kIndependentSourceParams[] = {
    {"dc", &Source::dc},
    {"ac", +[](Source& source, ParamValue& value) { source.ReadAc(value); }},
    {"acmag", &Source::acMagnitude, 1},
    {"acphase", &Source::acPhase},
    {"pulse", ReadWaveformParam<Source, WaveformKind::Pulse>},
    {"sine sin", ReadWaveformParam<Source, WaveformKind::Sine>},
    {"exp", ReadWaveformParam<Source, WaveformKind::Exp>},
    {"sffm", ReadWaveformParam<Source, WaveformKind::Sffm>},
    {"pwl", ReadWaveformParam<Source, WaveformKind::Pwl>},
    {"wavefile", &Source::waveFile},
    {"channel chan", &Source::channel},
};

}  // namespace vorna::VORNA_SOLVER
