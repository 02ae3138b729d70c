/*
 * Runs a netlist through the engine and reads back what it leaves. Run writes the cards to a file,
 * calls RunEngine and gathers the result, the log and any waveforms; Simulate does the same but
 * throws when the run failed. The readers that take a variable's name resolve it through Variable
 * first, which throws while there is no data, so the accesses after it find the optional filled.
 */
#include "tests/engine/support/engine_test.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "base/path.h"

namespace vorna {

std::size_t Results::Variable(std::string_view name) const {
    if (!Has(name)) throw std::out_of_range(fmt::format("no variable {}; log:\n{}", name, log));
    return *data->FindVariable(name);
}

std::size_t Results::RowAt(double x, std::size_t step) const {
    const RowRange rows = data.value().StepRows(step);
    const double first = data->AbscissaAt(rows.first);
    const double last = data->AbscissaAt(rows.end - 1);
    // The slack is relative, so rounding in x at either end is forgiven: 1e-12 at x = 1e-3, but
    // nothing at x = 0.
    const double slack = 1e-9 * std::abs(x);
    // min and max let the abscissa run downwards as well as upwards.
    if (x < std::min(first, last) - slack || x > std::max(first, last) + slack) {
        throw std::out_of_range(fmt::format("the data does not reach {}", x));
    }
    return data->FindRow(rows, x);
}

double Results::Value(std::string_view name) const {
    const std::size_t variable = Variable(name);
    return data->ValueAt(variable, 0);
}

double Results::At(std::string_view name, double x, std::size_t step) const {
    const std::size_t variable = Variable(name);
    return data->Interpolate(variable, RowAt(x, step), x);
}

std::complex<double> Results::Ac(std::string_view name, double frequency, std::size_t step) const {
    const std::size_t variable = Variable(name);
    return data->InterpolateComplex(variable, RowAt(frequency, step), frequency);
}

std::vector<double> Results::Values(std::string_view name, double from) const {
    const std::size_t variable = Variable(name);
    std::vector<double> values;
    for (std::size_t row = 0; row < data->StepRows(0).end; ++row) {
        if (data->AbscissaAt(row) < from) continue;
        // Variable 0 is the abscissa itself, so it is read the way the filter above reads it.
        values.push_back(variable == 0 ? data->AbscissaAt(row) : data->ValueAt(variable, row));
    }
    if (values.empty()) throw std::out_of_range(fmt::format("the data does not reach {}", from));
    return values;
}

double Results::Max(std::string_view name, double from) const {
    return std::ranges::max(Values(name, from));
}

double Results::Min(std::string_view name, double from) const {
    return std::ranges::min(Values(name, from));
}

// Both lists are cut at the same abscissa, so equal indices mean the same row. Over 1 s, a current
// going from -2 to -4 adds -3 to net and 3 to moved.
Results::Charge Results::ChargeOf(std::string_view current, double from) const {
    const std::vector<double> time = Values("time", from);
    const std::vector<double> values = Values(current, from);
    Charge charge;
    for (std::size_t i = 1; i < time.size(); ++i) {
        const double step = time[i] - time[i - 1];
        charge.net += step * (values[i] + values[i - 1]) / 2;
        charge.moved += step * (std::abs(values[i]) + std::abs(values[i - 1])) / 2;
    }
    return charge;
}

Results EngineTest::Run(std::string_view cards, EngineHost& host) {
    // The first line of a netlist is its title, so without this one the first card would be lost.
    const auto netlist = directory.Write("case.cir", fmt::format("* test\n{}\n", cards));
    const RunRequest request = RunRequest::ForNetlist(netlist, settings);
    Results run;
    run.result = RunEngine(request, host, control);
    run.log = ReadFile(request.logFile);
    // Without waveforms data stays empty, and a later request for a variable throws with the log.
    if (run.result.wroteWaveforms) run.data.emplace(request.waveformFile).LoadAll();
    return run;
}

Results EngineTest::Simulate(std::string_view cards) {
    Results run = Run(cards);
    if (run.result.Failed()) throw std::runtime_error("the run failed; log:\n" + run.log);
    return run;
}

int Results::NewtonIterations() const {
    std::smatch match;
    return std::regex_search(log, match, std::regex("Newton iterations: (\\d+)"))
               ? std::stoi(match[1])
               : -1;
}

std::string SolverName(const testing::TestParamInfo<Solver>& info) {
    return info.param == Solver::Normal ? "Normal" : "Alternate";
}

}  // namespace vorna
