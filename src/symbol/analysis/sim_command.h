/// The state of the simulation command editor: for each analysis a command line and the fields that
/// it is parsed into and composed from.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorna {

/// In the order of the editor's tabs.
enum class AnalysisPage { Transient, Ac, Dc, Noise, Transfer, OperatingPoint };
inline constexpr int kAnalysisPageCount = 6;

struct TransientFields {
    std::string stopTime;
    std::string startTime;
    std::string maxTimestep;
    bool steady = false;
    bool startup = false;
    bool step = false;
    bool noDiscard = false;
    bool uic = false;
};

struct FrequencySweepFields {
    enum class Type { Octave, Decade, Linear, List };

    Type type = Type::Octave;
    std::string points;
    std::string start;
    std::string stop;
    std::string listValues;  ///< Can be typed only on the command line.
};

struct DcSweepSource {
    enum class Type { Linear, Octave, Decade, List };

    std::string name;
    Type type = Type::Linear;
    std::string start;
    std::string stop;
    std::string increment;   ///< For octaves and decades, the number of points.
    std::string listValues;  ///< Can be typed only on the command line.
};

struct NoiseFields {
    std::string output;
    std::string input;
    FrequencySweepFields sweep;
};

struct TransferFields {
    std::string output;
    std::string source;
};

struct SimCommandFields {
    AnalysisPage page = AnalysisPage::Transient;
    std::array<std::string, kAnalysisPageCount> commands = {};

    TransientFields transient = {};
    FrequencySweepFields ac = {};
    std::array<DcSweepSource, 3> dc = {};
    NoiseFields noise = {};
    TransferFields transfer = {};

    std::string& Command(AnalysisPage of) { return commands[static_cast<std::size_t>(of)]; }
    /// The current page's.
    std::string& Command() { return Command(page); }
    const std::string& Command() const { return commands[static_cast<std::size_t>(page)]; }
};

/// The page that the first letters of a directive ask for.
std::optional<AnalysisPage> PageForFirstLetters(std::string_view command);
/// The page of a command whose analysis is spelled out.
std::optional<AnalysisPage> PageOfAnalysis(std::string_view command);

// These act on the current page.

/// Fills the fields from the command, which stays as it is.
void ParseSimCommand(SimCommandFields& fields);
/// Writes the command anew from the fields.
void ComposeSimCommand(SimCommandFields& fields);
/// Trims the command. One that lacks its directive word is given it, and parsed again.
void CompleteSimCommand(SimCommandFields& fields);

}  // namespace vorna
