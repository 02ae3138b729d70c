/// What the analysis cards of a netlist ask for, checked and with every value evaluated.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorna {

enum class SweepKind { kLinear, kOctave, kDecade, kList };

struct Sweep {
    SweepKind kind = SweepKind::kLinear;
    std::vector<double> values;  ///< Every point, in order; never empty.
};

/// V(node[,reference]) or I(device).
struct OutputProbe {
    bool isCurrent = false;
    std::string name;
    std::string reference = "0";
};

struct OpCard {};

struct DcCard {
    struct Source {
        std::string name;  ///< An independent source, or "temp".
        Sweep sweep;
    };
    std::vector<Source> sources;  ///< One to three; the first varies fastest.
};

struct AcCard {
    Sweep frequencies;
};

struct NoiseCard {
    OutputProbe output;
    std::string source;
    Sweep frequencies;
};

struct TransferFunctionCard {
    OutputProbe output;
    std::string source;
};

struct TransientCard {
    double printStep = 0;  ///< 0 when not given.
    double stop = 0;
    double start = 0;
    double maxStep = 0;  ///< 0 when not given.
    bool uic = false;
    bool startup = false;
    bool steady = false;
    bool noDiscard = false;
    bool stepLoad = false;
    bool fra = false;
};

using AnalysisCard =
    std::variant<OpCard, DcCard, AcCard, NoiseCard, TransferFunctionCard, TransientCard>;

/// ".op", ".dc", ".ac", ".noise", ".tf" or ".tran".
const char* AnalysisName(const AnalysisCard& analysis);

/// ".net": the network parameters that an AC analysis adds to its results.
struct NetworkCard {
    std::optional<OutputProbe> output;  ///< Absent for a one-port.
    std::string source;
    std::optional<double> rin;
    std::optional<double> rout;
};

}  // namespace vorna
