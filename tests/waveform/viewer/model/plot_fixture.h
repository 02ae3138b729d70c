/// A plot over the responses of an RC low pass with a time constant of 1 ms.
#pragma once

#include "tests/waveform/data/sample_data.h"
#include "waveform/viewer/model/commands/trace_commands.h"

namespace vorna {

inline RawDataset StepResponse(double baudRate = 0) {
    RawHeader header = MakeHeader(kTransientPlot, {"time", "V(in)", "V(out)", "I(R1)"});
    header.baudRate = baudRate;
    return MakeDataset(header, Sweep(0, 5e-3, 5000, [](double t) {
                           const double rest = std::exp(-t / 1e-3);
                           return Values{1, 1 - rest, rest / 1e3};
                       }));
}

/// With time constants of 1, 2 and 4 ms.
inline RawDataset SteppedResponse() {
    Values rows;
    for (const double tau : {1e-3, 2e-3, 4e-3}) {
        rows =
            rows + Sweep(0, 5e-3, 500, [tau](double t) { return Values{1 - std::exp(-t / tau)}; });
    }
    return MakeDataset(MakeHeader(kTransientPlot, {"time", "V(out)"}, {.stepped = true}), rows);
}

/// A hundred rows a decade from 1 Hz to 100 kHz.
inline Values DecadeSweep(const std::function<Values(double)>& row) {
    Values rows;
    for (int i = 0; i <= 500; ++i) {
        const double frequency = std::pow(10, i / 100.0);
        rows = std::move(rows) + Values{frequency} + row(frequency);
    }
    return rows;
}

inline RawDataset FrequencyResponse() {
    const RawFlags flags{.complex = true, .scale = AbscissaScale::Logarithmic};
    return MakeDataset(MakeHeader(kAcPlot, {"frequency", "V(out)"}, flags),
                       DecadeSweep(LowPassRow));
}

class PlotTest : public testing::Test {
protected:
    /// Replaces the data, as a new run does.
    void Load(RawDataset data) {
        dataset = std::move(data);
        plot.SetDataset(&*dataset);
    }

    /// The plotting area is 1000 by 500 pixels, with its top left corner at (100, 50).
    void Show(RawDataset data, const std::vector<std::string>& traces) {
        Load(std::move(data));
        Add(traces);
        plot.ZoomToFit();
        Paint();
    }

    void Add(const std::vector<std::string>& traces) { AddTraces(plot, Pane(), traces, true); }

    void Paint() {
        plot.PrepareForPaint();
        Pane().layout.paneRect = {0, 30, 1200, 580};
        Pane().layout.plotRect = {100, 50, 1100, 550};
        plot.RefreshCursors();
    }

    PlotPane& Pane() { return plot.ActivePane(); }
    PlotCursor& Cursor(std::size_t number = 0) { return Pane().cursors[number]; }

    std::vector<std::string> TraceTexts() {
        std::vector<std::string> texts;
        for (const PlotTrace& trace : Pane().traces) texts.push_back(trace.text);
        return texts;
    }

    std::optional<RawDataset> dataset;
    PlotModel plot;
};

MATCHER_P2(HasLimits, low, high, "") {
    *result_listener << "the limits are " << arg.low << " and " << arg.high;
    const double tolerance = 1e-6 * std::abs(high - low);
    return std::abs(arg.low - low) <= tolerance && std::abs(arg.high - high) <= tolerance;
}

}  // namespace vorna
