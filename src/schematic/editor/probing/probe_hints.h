/// What the pointer would probe on a sheet: the hint for the status line with a pointer shape to
/// match, and the waveform that a click plots. Plain functions over the sheet and the results of
/// its last run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/notation.h"
#include "schematic/editor/editing/hit_test.h"
#include "schematic/editor/probing/probe_names.h"

namespace vorna {

class RawDataset;
struct ProfileSettings;

/// The results that a view's probes read; either may be missing.
struct ProbeResults {
    const RawDataset* waveforms = nullptr;  ///< Of the waveform window.
    const RawDataset* operatingPoint = nullptr;
    Notation notation = {};

    /// The waveform window has rows to plot.
    bool HasData() const;
    bool Holds(std::string_view variable) const;
    bool HoldsVoltage(std::string_view net) const;
    bool Compiles(const std::string& expression) const;
    bool IsNoise() const;
    bool IsNoiseOutput(std::string_view net) const;
};

/// The node that a press on a net holds until the release, and the reference of differential
/// voltages. Empty names mean none.
struct ProbeNodes {
    std::string held;
    Point heldMarker;
    std::string reference;
    Point referenceMarker;

    bool HitsReferenceMarker(Point point) const;
};

struct ProbeFeedback {
    std::string hint;
    std::string_view cursor = "cross";
};

/// All that the probes of one view look at.
struct ProbeContext {
    const HitTester& hits;
    const ProbeScope& scope;
    const ProbeResults& results;
    const ProbeNodes& nodes;
    const ProfileSettings& settings;
};

/// What a probe on the item may plot, or the hint of an item that plots nothing.
ProbeFeedback HoverFeedback(const ProbeContext& context, Point point, bool alt);
/// While the user chooses the reference node.
ProbeFeedback ReferenceChoiceFeedback(const ProbeContext& context, Point point, bool leftDown);
/// While the left button holds a node probe.
ProbeFeedback HeldProbeFeedback(const ProbeContext& context, Point point);
/// While a running simulation asks which waveforms to save.
ProbeFeedback SaveNodeFeedback(const ProbeContext& context, Point point);

/// The local name of a net under the point: that of a label or a wire.
std::optional<std::string> NetAt(const HitTester& hits, Point point);

/// What releasing a held probe over the point plots: a voltage, or a choice among the members of
/// a bus. Nothing over what is no net.
std::vector<std::string> HeldProbeTargets(const ProbeContext& context, Point point);

/// What a click on a net plots while a reference is set; several entries ask for a choice.
std::vector<std::string> ReferencedVoltages(const ProbeContext& context, std::string_view net);

/// Whether the component may be edited with the right button.
bool IsEditableInstance(const SymbolInstance& instance, const ProfileSettings& settings);

}  // namespace vorna
