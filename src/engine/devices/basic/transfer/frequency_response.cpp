/*
 * Supplies a transfer function from a table of rows and finds the pass band of such a function by
 * direct evaluation. Interpolated brings the rows to decibels and radians, sorts them if needed
 * and returns a closure over them. FindLaplaceBandwidth needs only a callable: BandSearch climbs
 * to the peak when it is constructed, and Result then looks for the cutoff and the 3 dB points
 * around that peak.
 */
#include "engine/devices/basic/transfer/frequency_response.h"

#include <algorithm>
#include <numbers>

#include "base/sort.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr double kRadiansPerCycle = 2 * std::numbers::pi;
constexpr double kLowestOmega = kRadiansPerCycle * 1e-6;
constexpr double kHighestOmega = kRadiansPerCycle * 1e12;

struct Row {
    double frequency;
    double decibels;
    double phase;
};

Row RowOf(const FrequencyTable& table, double frequency, double first, double second) {
    constexpr double kLeastMagnitude = 1e-300;  // keeps the decibels of 0 finite
    Row row{frequency, first, table.radians ? second : second * kRadiansPerCycle / 360};
    if (table.form == FrequencyTable::Form::RealImaginary) {
        // The phase has to be taken first, since the next line overwrites the real part with the
        // magnitude.
        row.phase = std::atan2(second, first);
        first = std::hypot(first, second);
    }
    if (table.form != FrequencyTable::Form::Decibels)
        row.decibels = DecibelsOf(std::max(first, kLeastMagnitude));
    row.phase += kRadiansPerCycle * frequency * static_cast<double>(table.delay);
    return row;
}

/// The decibels are straight over the logarithm of the frequency, the phase over the frequency.
Row InterpolateFreqTable(const std::vector<Row>& rows, double frequency) {
    // Of rows with equal frequencies the last becomes `low`, so the two neighbours always differ
    // and the division below has no zero divisor.
    const auto high = std::ranges::upper_bound(rows, frequency, {}, &Row::frequency);
    if (high == rows.begin()) return rows.front();
    if (high == rows.end()) return rows.back();
    const Row& low = high[-1];
    const double linear = (frequency - low.frequency) / (high->frequency - low.frequency);
    // A row at 0 Hz has no logarithm, so the decibels next to it go linearly. Between 10 Hz at 0
    // dB and 1000 Hz at -40 dB, 100 Hz gives a share of 0.5 and thus -20 dB, while the phase has
    // moved by only 90/990.
    const double logarithmic = low.frequency > 0 ? std::log(frequency / low.frequency) /
                                                       std::log(high->frequency / low.frequency)
                                                 : linear;
    return {frequency, std::lerp(low.decibels, high->decibels, logarithmic),
            std::lerp(low.phase, high->phase, linear)};
}

class BandSearch {
public:
    BandSearch(const Circuit& circuit, const FrequencyResponse& response)
        : circuit_(circuit), response_(response), peak_(Magnitude(0)) {
        ClimbTo(kLowestOmega, kHighestOmega, 1.01);
        // A finer climb around the coarse peak. If the peak stayed at 0, both limits are 0 and the
        // loop does not run; a start at 0 with a higher end would never finish, as the stride
        // multiplies.
        ClimbTo(peakOmega_ / 2, 2 * std::min(peakOmega_, kHighestOmega), 1.001);
    }

    std::optional<PassBand> Result(double negligibleShare) const {
        constexpr double kStride = 1.002;
        double cutoff = kHighestOmega;
        // Walks down from the top until the response matters. The last step is undone in the
        // result, so the cutoff is a frequency where the magnitude was still negligible.
        while (cutoff > std::max(peakOmega_, kLowestOmega) &&
               Magnitude(cutoff) < peak_ * negligibleShare) {
            cutoff /= kStride;
        }
        if (cutoff <= peakOmega_ || cutoff == kHighestOmega) return std::nullopt;
        return PassBand{peakOmega_ / kRadiansPerCycle, Bandwidth() / kRadiansPerCycle,
                        cutoff * kStride / kRadiansPerCycle};
    }

private:
    double Magnitude(double omega) const {
        // Polled at each evaluation because the searches are long: the coarse climb alone takes
        // about 4200 steps.
        circuit_.PollHalt();
        return std::abs(response_(omega));
    }

    void ClimbTo(double from, double to, double stride) {
        for (double omega = from; omega < to; omega *= stride) {
            const double magnitude = Magnitude(omega);
            // A tie moves the peak upwards. A constant response thus has its peak at the top of
            // the range, and Result returns nothing.
            if (magnitude < peak_) continue;
            peak_ = magnitude;
            peakOmega_ = omega;
        }
    }

    double Bandwidth() const {
        const double level = peak_ * FromDecibels(-3);
        // Starts above 0 because the stride multiplies. The lower edge may stay at 0, and for a
        // low-pass response with its peak there the bandwidth counts from DC.
        double upper = std::max(peakOmega_, kLowestOmega);
        while (upper < 1000 * kHighestOmega && Magnitude(upper) >= level) upper *= 1.001;
        double lower = peakOmega_;
        while (lower > kLowestOmega && Magnitude(lower) > level) lower *= 0.99;
        return upper - lower;
    }

    const Circuit& circuit_;
    const FrequencyResponse& response_;
    double peak_;
    double peakOmega_ = 0;
};

}  // namespace

FrequencyResponse FrequencyTable::Interpolated(std::string_view owner, RunLog& log) const {
    const std::vector<double> values(numbers.value.begin(), numbers.value.end());
    if (values.empty() || values.size() % 3 != 0)
        FatalError("%s: Bad freq data.", DisplayInstanceName(owner));
    std::vector<Row> rows;
    for (size_t i = 0; i < values.size(); i += 3)
        rows.push_back(RowOf(*this, values[i], values[i + 1], values[i + 2]));
    // The look-up is a binary search and needs ascending frequencies.
    if (!std::ranges::is_sorted(rows, {}, &Row::frequency)) {
        log.LogPrintf(
            "%s: Frequency table not in order of monotonic increasing frequency, sorting...\n",
            DisplayInstanceName(owner));
        SortArray(rows, [](const Row& a, const Row& b) {
            return CompareDoubles(a.frequency, b.frequency);
        });
    }
    // The closure owns the rows, so it may outlive the table.
    return [rows = std::move(rows)](double omega) {
        const Row row = InterpolateFreqTable(rows, omega / kRadiansPerCycle);
        return std::polar(FromDecibels(row.decibels), row.phase);
    };
}

std::optional<PassBand> FindLaplaceBandwidth(const Circuit& circuit,
                                             const FrequencyResponse& response) {
    return BandSearch(circuit, response).Result(static_cast<double>(circuit.options.reltol));
}

}  // namespace vorna::VORNA_SOLVER
