/*
 * Holds the part of a source's life that voltage and current sources share. The parameter readers
 * store raw numbers, `PrepareWaveform` turns them into a waveform once, and during a transient
 * `StartupFactor` and `ScheduleCorner` read the circuit's time to scale the source and place
 * breakpoints.
 */
#include "engine/devices/basic/sources/independent_source.h"

#include <algorithm>
#include <limits>

#include "engine/devices/basic/sources/pulse_check.h"
#include "engine/devices/basic/sources/pwl_waveform.h"
#include "engine/devices/basic/sources/wave_file_input.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// A share of a time that covers the rounding of the sums that give a waveform's corners.
constexpr Real kTimeRounding = 256 * std::numeric_limits<double>::epsilon();

bool IsStartingUp(const Circuit& circuit) {
    const bool inTransient = circuit.IsTransient() || circuit.mode == Mode::TransientOp;
    return circuit.startup && inTransient && circuit.time < kStartupRampTime;
}

}  // namespace

Complex IndependentSource::AcStimulus() const {
    // The keyword or a phase alone is enough, with the magnitude from the parameter's default of
    // 1. A magnitude of 2 at 90 degrees gives 2j.
    return HasAc() ? *acMagnitude * std::polar(Real{1}, acPhase * kPi / 180) : 0;
}

void IndependentSource::ReadAc(ParamValue& value) {
    const std::vector<Real> numbers = value.Vector();
    if (numbers.size() > 2) return value.RefuseCount();
    acKeyword = true;
    if (numbers.size() > 0) acMagnitude.Give(numbers[0]);
    if (numbers.size() > 1) acPhase.Give(numbers[1]);
}

void IndependentSource::ReadWaveform(WaveformKind kind, ParamValue& value) {
    // Kind and numbers are replaced together, so of several waveforms on a card the last one read
    // stands.
    waveformKind = kind;
    if (kind == WaveformKind::Pwl) {
        const std::vector<double> points = value.Cursor().PwlPoints();
        waveformNumbers.assign(points.begin(), points.end());
    } else {
        waveformNumbers = value.Vector();
    }
}

void IndependentSource::PrepareWaveform(Circuit& circuit, SoundCleanUp cleanUp) {
    // The numbers are moved out, so a second call would find none.
    std::vector<Real> numbers = std::move(waveformNumbers);
    RunLog* cleanUpLog = &circuit.log;
    if (!waveFile.empty()) {
        waveformKind = WaveformKind::Pwl;
        // A wave file takes the place of any waveform on the card.
        numbers = WaveFileInput({name, waveFile, channel}, circuit.directory, circuit.log);
        if (cleanUp == SoundCleanUp::Quiet) cleanUpLog = nullptr;
    }

    switch (waveformKind) {
        case WaveformKind::None: break;
        case WaveformKind::Pulse:
            // The times are corrected in place, so this must precede `MakePulse`.
            CheckPulseTimes(name, numbers, circuit.log);
            waveform = MakePulse(numbers, circuit.printStep);
            break;
        case WaveformKind::Sine: waveform = MakeSine(numbers); break;
        case WaveformKind::Exp: waveform = MakeExponential(numbers, circuit.printStep); break;
        case WaveformKind::Sffm: waveform = MakeFrequencyModulated(numbers); break;
        case WaveformKind::Pwl:
            waveform = std::make_unique<PwlWaveform>(name, numbers, cleanUpLog);
            break;
    }
}

Real IndependentSource::StartupFactor(const Circuit& circuit) const {
    // Sources with a colon in their name are not ramped. Others reach 0.25 after a quarter of the
    // ramp time.
    return IsStartingUp(circuit) && IsTopLevel() ? circuit.time / kStartupRampTime : 1;
}

void IndependentSource::ScheduleCorner(Circuit& circuit) const {
    if (!waveform) return;
    // Beyond the rounding of the present time, which a corner that the point landed on can leave.
    const Real close = waveform->NextCorner(circuit.time * (1 + kTimeRounding));
    // A corner too near for a breakpoint goes into `closeCorner`, the earliest of all sources.
    // With minBreak 1 ns at 1 us, corners at 1.0005 us and 2 us give the first to `closeCorner`
    // and the second a breakpoint.
    if (close <= circuit.time + circuit.minBreak) {
        circuit.closeCorner = std::min(circuit.closeCorner, close);
    }
    const Real corner = waveform->NextCorner(circuit.time + circuit.minBreak);
    if (corner != kInfinity) circuit.InsertBreakpoint(corner);
}

void ScheduleStartupEnd(Circuit& circuit) {
    if (IsStartingUp(circuit)) circuit.InsertBreakpoint(kStartupRampTime);
}

}  // namespace vorna::VORNA_SOLVER
