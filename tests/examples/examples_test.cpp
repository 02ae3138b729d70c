/// Runs every sample circuit with the staged program, as a newcomer would, and compares one
/// figure of each with what the physics of the circuit says.
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "tests/support/locations.h"
#include "tests/support/scratch_directory.h"

extern char** environ;

namespace vorna {
namespace {

namespace fs = std::filesystem;
using testing::DoubleNear;
using testing::ElementsAre;

/// The values that the log gives for a measurement or a quantity, in the order of the steps.
/// Measurements read "name: what=value ...", operating points and transfer functions
/// "name:<tab> value<tab> kind".
std::vector<double> LoggedValues(const std::string& log, std::string_view name) {
    std::vector<double> values;
    for (const std::string_view line : SplitLines(log)) {
        if (!line.starts_with(name) || line.substr(name.size()).find(':') != 0) continue;
        std::string_view rest = line.substr(name.size() + 1);
        if (const auto equals = rest.find('='); equals != rest.npos) rest.remove_prefix(equals + 1);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        double value = 0;
        if (std::from_chars(rest.data(), rest.data() + rest.size(), value).ec == std::errc()) {
            values.push_back(value);
        }
    }
    return values;
}

double Logged(const std::string& log, std::string_view name) {
    const std::vector<double> values = LoggedValues(log, name);
    EXPECT_EQ(values.size(), 1u) << name;
    return values.empty() ? NAN : values.front();
}

/// The amplitude of a harmonic in the table of a Fourier analysis.
double FourierAmplitude(const std::string& log, int harmonic) {
    for (const std::string_view line : SplitLines(log)) {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.size() == 6 && words[0] == std::to_string(harmonic)) {
            return std::stod(std::string(words[2]));
        }
    }
    ADD_FAILURE() << "no harmonic " << harmonic;
    return NAN;
}

/// A tolerance relative to the expected value.
testing::Matcher<double> Near(double expected, double relative) {
    return DoubleNear(expected, std::abs(expected) * relative);
}

constexpr double kBoltzmann = 1.380649e-23;
constexpr double kRoomTemperature = 300.15;
constexpr double kPi = std::numbers::pi;

struct Example {
    std::string_view name;
    std::function<void(const std::string& log)> check;
};

const Example kExamples[] = {
    {"rc_filter",
     [](const std::string& log) {
         // The corner of R = 1k and C = 4.7n, 10n, 22n.
         const auto corner = [](double c) { return 1 / (2 * kPi * 1e3 * c); };
         EXPECT_THAT(LoggedValues(log, "fc"),
                     ElementsAre(Near(corner(4.7e-9), 1e-3), Near(corner(10e-9), 1e-3),
                                 Near(corner(22e-9), 1e-3)));
     }},
    {"amplifier",
     [](const std::string& log) {
         // Gain Rc||Rload / (Re + 1/gm) at the bias that the divider sets.
         const double rc = 4.7e3 * 100e3 / (4.7e3 + 100e3);
         const double thevenin = 12 * 10e3 / 57e3, source = 47e3 * 10e3 / 57e3;
         const double beta = 250, vbe = 0.65, thermal = 0.025865;
         const double ic = (thevenin - vbe) / (1e3 * (1 + 1 / beta) + source / beta);
         const double gain = rc / (1e3 + thermal / ic);
         EXPECT_THAT(FourierAmplitude(log, 1), Near(0.1 * gain, 0.02));
     }},
    {"active_filter",
     [](const std::string& log) {
         // f0 = 1/(2 pi sqrt(R1 R2 C1 C2)); Q = sqrt(R1 R2 C1 C2)/(C2 (R1 + R2)) is the gain at
         // f0, and |H| = 1/sqrt(2) where (1 - u)^2 + u/Q^2 = 2 for u = (f/f0)^2.
         const double root = std::sqrt(10e3 * 10e3 * 22e-9 * 10e-9);
         const double f0 = 1 / (2 * kPi * root), q = root / (10e-9 * 20e3);
         const double b = 2 - 1 / (q * q), u = (b + std::sqrt(b * b + 4)) / 2;
         EXPECT_THAT(Logged(log, "atF0"), Near(q, 2e-3));
         EXPECT_THAT(Logged(log, "f3dB"), Near(f0 * std::sqrt(u), 2e-3));
     }},
    {"rectifier",
     [](const std::string& log) {
         // One diode drop below the 10 V peak; the capacitor supplies the load between peaks,
         // for a little less than the 10 ms between them.
         const double peak = Logged(log, "peak");
         EXPECT_THAT(peak, DoubleNear(10 - 0.8, 0.2));
         const double ripple = peak / 1e3 / (100 * 470e-6);
         EXPECT_THAT(Logged(log, "ripple"),
                     testing::AllOf(testing::Lt(ripple), testing::Gt(0.7 * ripple)));
     }},
    {"ring_oscillator",
     [](const std::string& log) {
         // An odd ring has no stable state: it keeps swinging from rail to rail.
         EXPECT_GT(Logged(log, "high"), 3.2);
         EXPECT_LT(Logged(log, "low"), 0.1);
         EXPECT_GT(Logged(log, "period"), 0);
     }},
    {"buck_converter",
     [](const std::string& log) {
         // D Vin - (1 - D) Vdiode with D = 0.5 and a Schottky drop of 0.3 to 0.5 V.
         const double vout = Logged(log, "vout");
         EXPECT_THAT(vout, DoubleNear(6 - 0.5 * 0.4, 0.15));
         EXPECT_THAT(Logged(log, "iout"), Near(vout / 5, 1e-2));
     }},
    {"transmission_line",
     [](const std::string& log) {
         // The wave needs Td to reach the load, which reflects (150 - 50)/(150 + 50) of it.
         EXPECT_THAT(Logged(log, "delay"), Near(10e-9, 1e-2));
         EXPECT_THAT(Logged(log, "reflected"), Near(1.0 * (1 + 0.5), 1e-3));
     }},
    {"mosfet_curves",
     [](const std::string& log) {
         // Saturation: Kp/2 W/L (Vgs - Vto)^2 (1 + lambda Vds).
         const auto id = [](double vgs) { return 200e-6 / 2 * 10 * std::pow(vgs - 1, 2) * 1.1; };
         EXPECT_THAT(LoggedValues(log, "saturated"),
                     ElementsAre(Near(id(1.5), 1e-3), Near(id(2), 1e-3), Near(id(2.5), 1e-3),
                                 Near(id(3), 1e-3)));
     }},
    {"rc_noise",
     [](const std::string& log) {
         EXPECT_THAT(Logged(log, "total"),
                     Near(std::sqrt(kBoltzmann * kRoomTemperature / 1e-9), 1e-2));
     }},
    {"opamp_gain",
     [](const std::string& log) {
         // 1 + R2/R1, reduced by the loop gain of an open-loop gain of 200k.
         const double ideal = 1 + 10e3 / 1e3;
         EXPECT_THAT(Logged(log, "Transfer_function"), Near(ideal / (1 + ideal / 200e3), 1e-5));
     }},
    {"current_mirror",
     [](const std::string& log) {
         // Rref sets the current of Q1; Q2 copies it, raised by its reverse base-collector
         // voltage over the Early voltage of 100 V.
         const double vbe = Logged(log, "V(n002)");
         EXPECT_THAT(Logged(log, "I(Rref)"), Near((12 - vbe) / 10e3, 1e-5));
         EXPECT_THAT(Logged(log, "Ic(Q2)") / Logged(log, "Ic(Q1)"),
                     Near(1 + (5 - vbe) / 100, 2e-3));
     }},
    {"counter",
     [](const std::string& log) {
         // Each flip-flop toggles at every rising edge of its clock, so each stage doubles the
         // 1 us period of the clock.
         EXPECT_THAT(Logged(log, "p1"), Near(2e-6, 1e-3));
         EXPECT_THAT(Logged(log, "p2"), Near(4e-6, 1e-3));
         EXPECT_THAT(Logged(log, "p3"), Near(8e-6, 1e-3));
     }},
};

/// Runs the program as a user would, and gives its exit status.
int RunProgram(const fs::path& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Examples : public testing::Test {
protected:
    Examples() {
        fs::copy(StageDirectory() / "examples", examples.Path(), fs::copy_options::recursive);
    }

    ScratchDirectory examples;
};

TEST_F(Examples, EachShowsTheFigureThatItsPhysicsPredicts) {
    for (const Example& example : kExamples) {
        SCOPED_TRACE(example.name);
        const fs::path sheet = examples / (std::string(example.name) + ".asc");
        ASSERT_EQ(RunProgram(StageDirectory() / "vorna", {"-b", "-Run", sheet.string()}), 0);
        const std::string log = ReadFile(fs::path(sheet).replace_extension(".log"));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("Error")));
        example.check(log);
    }
}

TEST_F(Examples, EverySheetThatIsNoBlockIsRun) {
    std::set<std::string> sheets;
    for (const fs::path& file : fs::directory_iterator(examples.Path())) {
        const bool isBlock = FileExists(fs::path(file).replace_extension(".asy"));
        if (HasExtension(file, ".asc") && !isBlock) sheets.insert(file.stem().string());
    }
    std::set<std::string> run;
    for (const Example& example : kExamples) run.emplace(example.name);
    EXPECT_EQ(sheets, run);
}

TEST_F(Examples, TheHelpPageNamesEveryOneThatRuns) {
    const std::string help = ReadFile(StageDirectory() / "resources/help/help.txt");
    for (const Example& example : kExamples) {
        EXPECT_THAT(help, testing::HasSubstr(std::string(example.name) + ".asc"));
    }
}

}  // namespace
}  // namespace vorna
