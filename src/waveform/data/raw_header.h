/// What a waveform file says about its data: the analysis, the layout and the variables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorna {

inline constexpr std::string_view kOperatingPointPlot = "Operating Point";
inline constexpr std::string_view kDcSweepPlot = "DC transfer characteristic";
inline constexpr std::string_view kAcPlot = "AC Analysis";
inline constexpr std::string_view kTransientPlot = "Transient Analysis";
inline constexpr std::string_view kTransferFunctionPlot = "Transfer Function";
inline constexpr std::string_view kNoisePlot = "Noise Spectral Density - (V/Hz\xBD or A/Hz\xBD)";
inline constexpr std::string_view kFftPlot = "FFT of time domain data";
inline constexpr std::string_view kImpulsePlot = "Impulse Response(FFT of Freq. domain data)";

enum class QuantityKind { Other, Voltage, Current };

struct RawVariable {
    std::string name;  ///< "time", "V(out)", "Ix(u1:in)"
    /// "time", "frequency", "voltage", "device_current", "subckt_current", "param" ...
    std::string quantity;

    QuantityKind Kind() const;
};

/// The ports of one subcircuit call, in order.
struct Backannotation {
    std::string instance;
    std::vector<std::string> ports;
};

enum class AbscissaScale { Unstated, Linear, Logarithmic };

struct RawFlags {
    bool complex = false;
    bool reverse = false;  ///< The abscissa falls.
    AbscissaScale scale = AbscissaScale::Unstated;
    bool stepped = false;
    bool doublePrecision = false;  ///< Real values are stored as doubles instead of floats.
    bool fastAccess = false;       ///< Stored variable by variable instead of row by row.
    bool ascii = false;            ///< "Values:" instead of "Binary:".
};

struct RawHeader {
    std::string title;
    std::string date;
    std::string plotName;
    RawFlags flags;
    double offset = 0;                     ///< The simulated time at which the stored time is 0.
    std::vector<std::string> outputNodes;  ///< Of a noise analysis: the output and its reference.
    double baudRate = 0;                   ///< For eye diagrams; 0 when there is none.
    double eyeDelay = 0;
    std::vector<Backannotation> backannotations;
    std::vector<RawVariable> variables;  ///< Variable 0 is the abscissa.

    /// The doubles in one row as it is passed around in memory: one per variable, or a real and an
    /// imaginary part per variable.
    std::size_t RowWidth() const { return variables.size() * (flags.complex ? 2 : 1); }

    bool IsNoise() const { return plotName == kNoisePlot; }

    /// An unstepped operating point or transfer function has none: variable 0 is a result too.
    bool HasAbscissa() const;

    /// In an unstepped transient a negated time marks the middle of a parabola, so abscissae count
    /// by their magnitude.
    bool HasAbsoluteAbscissa() const;
};

}  // namespace vorna
