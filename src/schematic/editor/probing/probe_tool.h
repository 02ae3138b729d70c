/// The tool of a view outside any mode: the pointer probes the results of the last run. A press
/// on a net holds a node probe, whose release on another net plots the voltage between the two.
#pragma once

#include "schematic/editor/probing/probe_hints.h"
#include "schematic/editor/view/tool.h"

namespace vorna {

class Prober;

class ProbeTool : public Tool {
public:
    ProbeTool(CDrxView& view, Prober& prober) : Tool(view), prober_(prober) {}

    /// The next click on a net makes it the reference node.
    void ChooseReferenceNext() { choosingReference_ = true; }
    /// After a change to what the probes show, such as a new reference node.
    void ForgetFeedback() { feedback_.reset(); }

    void OnPress(const PointerEvent& event) override;
    void OnMove(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    /// With a node probe held, the right button only lets go of it.
    bool OnRightPress(const PointerEvent& event) override;
    /// A held probe or a reference being chosen keeps the sheet from scrolling with the pointer.
    bool HoldsDrag() const override;
    std::string_view CursorName() const override { return Feedback().cursor; }
    std::optional<std::string> Hint() const override { return Feedback().hint; }
    void Cancel() override;

private:
    /// Worked out once after each event, since the view asks for the cursor and the hint apart.
    const ProbeFeedback& Feedback() const;
    ProbeFeedback FindFeedback() const;
    void PressAt(const PointerEvent& event);
    void ReleaseAt(const PointerEvent& event);
    void ProbeComponent(SymbolInstance& instance, int pinOrder, const PointerEvent& event);
    void ProbeNet(std::string_view net, const Wire* wire, const PointerEvent& event);
    void ProbeNoise(const SheetHit& hit, const PointerEvent& event);
    void PickSavedWaveform(const SheetHit& hit, const PointerEvent& event);
    void OpenBlock(const SymbolInstance& instance);

    Prober& prober_;
    bool choosingReference_ = false;
    /// The block whose body the second press of a double click hit, for the release to open.
    std::optional<std::size_t> doubleClickedBlock_;
    mutable std::optional<ProbeFeedback> feedback_;
};

}  // namespace vorna
