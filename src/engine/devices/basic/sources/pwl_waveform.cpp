/*
 * Builds a piecewise linear waveform from checked time and value pairs and tells the transient
 * analysis where its corners are.
 */
#include "engine/devices/basic/sources/pwl_waveform.h"

#include "engine/frontend/fatal_error.h"
#include "engine/frontend/names.h"
#include "engine/frontend/run_log.h"

namespace vorna::VORNA_SOLVER {
namespace {

Table CheckedTable(std::string_view name, std::span<const Real> numbers) {
    const std::string shown = DisplayInstanceName(name);
    if (numbers.empty()) FatalError("Missing time points in PWL source %s", shown);
    // Checked before the numbers are paired up, since the last time would have no value.
    if (numbers.size() % 2 != 0) FatalError("Missing value for final PWL time in source %s", shown);

    Table table = Table::FromPairs(numbers);
    if (const auto disorder = table.FindDisorder()) {
        FatalError(
            "PWL time,value pairs out of chronological order in source %s\n    %g is not before %g",
            shown, disorder->first, disorder->second);
    }
    return table;
}

Table RemoveRedundantPwlPoints(std::string_view name, const Table& table, RunLog* log) {
    const std::span<const Table::Point> points = table.Points();
    std::vector<Table::Point> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto [time, value] = points[i];
        const bool isInterior = i > 0 && i + 1 < points.size();
        // The neighbours are those of the original table, not of `kept`, so a level run keeps its
        // two ends: values 0, 5, 5, 5, 0 lose just the middle 5. Each point left is a corner for
        // `NextCorner`, so dropping these saves needless breakpoints. Points on a sloping line
        // stay.
        if (!isInterior || value != points[i - 1].y || value != points[i + 1].y) {
            kept.push_back(points[i]);
        } else if (log) {
            log->LogPrintf("%s: Removing PWL point (%g,%g)\n", name, time, value);
        }
    }
    return Table(std::move(kept));
}

}  // namespace

PwlWaveform::PwlWaveform(std::string_view name, std::span<const Real> numbers, RunLog* log)
    : table_(RemoveRedundantPwlPoints(name, CheckedTable(name, numbers), log)) {}

// Infinity after the last point tells `ScheduleCorner` to set no breakpoint.
Real PwlWaveform::NextCorner(Real time) const {
    const std::size_t next = table_.FirstBeyond(time);
    return next < table_.Points().size() ? table_.Points()[next].x : kInfinity;
}

Real PwlWaveform::SecondTime() const {
    // A single point is a constant and has no second time.
    return table_.Points().size() > 1 ? table_.Points()[1].x : kInfinity;
}

}  // namespace vorna::VORNA_SOLVER
