/*
 * Spreads palette colours over the traces of all panes by counting how many differently named
 * traces use each. Traces without a valid colour get the least used one first; then single traces
 * move from the most used colour to the least used until the counts differ by at most 1. Counts
 * are taken afresh before each step, so that each sees the one before.
 */
#include "waveform/viewer/model/trace_colors.h"

#include "settings/color_tables.h"

namespace vorna {
namespace {

constexpr std::size_t kFirstColor = WaveformColorTable::kFirstTrace;
constexpr int kMostMoves = 16;

// Must hold before `index` is turned into a slot, or the arrays would be accessed out of range.
bool HasColor(const PlotTrace* trace) {
    const std::size_t index = trace->color.index;
    return index >= kFirstColor && index < kFirstColor + WaveformColorTable::kTraceCount;
}

/// How many traces have each colour.
class TraceColorUsage {
public:
    explicit TraceColorUsage(std::span<PlotTrace* const> traces) {
        std::array<const PlotTrace*, WaveformColorTable::kTraceCount> firstUsers{};
        for (const PlotTrace* trace : traces) {
            if (!HasColor(trace)) continue;
            const std::size_t slot = trace->color.index - kFirstColor;
            if (firstUsers[slot] && EqualsNoCase(firstUsers[slot]->text, trace->text)) continue;
            if (!firstUsers[slot]) firstUsers[slot] = trace;
            ++counts_[slot];
        }
    }

    /// Of equally used colours the first, and the last.
    std::size_t LeastUsed() const { return ColorAt(std::ranges::minmax_element(counts_).min); }
    std::size_t MostUsed() const { return ColorAt(std::ranges::minmax_element(counts_).max); }

    bool IsBalanced() const { return std::ranges::max(counts_) - std::ranges::min(counts_) <= 1; }

private:
    using Counts = std::array<int, WaveformColorTable::kTraceCount>;

    std::size_t ColorAt(Counts::const_iterator count) const {
        return kFirstColor + (count - counts_.begin());
    }

    Counts counts_{};
};

}  // namespace

void AssignTraceColors(std::span<PlotPane> panes) {
    std::vector<PlotTrace*> traces;
    for (PlotPane& pane : panes) {
        for (PlotTrace& trace : pane.traces) traces.push_back(&trace);
    }
    for (PlotTrace* trace : traces) {
        if (!HasColor(trace)) trace->color.index = TraceColorUsage(traces).LeastUsed();
    }
    // The limit makes sure that this ends: moving one of two traces with equal texts leaves the
    // old colour's count unchanged, so a move need not bring balance nearer.
    for (int move = 0; move < kMostMoves; ++move) {
        const TraceColorUsage usage(traces);
        // Matches the whole `TraceColor`, so colours that the user fixed are not found. If the
        // most used colour has no other traces, the work stops there.
        const auto movable =
            std::ranges::find(traces, TraceColor{usage.MostUsed(), false}, &PlotTrace::color);
        if (usage.IsBalanced() || movable == traces.end()) return;
        (*movable)->color.index = usage.LeastUsed();
    }
}

TraceColor FindTraceColor(std::span<const PlotPane> panes, std::string_view text) {
    for (const PlotPane& pane : panes) {
        if (const auto trace = pane.FindTraceByText(text)) return pane.traces[*trace].color;
    }
    return {};
}

}  // namespace vorna
