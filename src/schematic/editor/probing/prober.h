/// Probing a simulated sheet with the mouse: outside any mode, hovering shows what a click would
/// plot, and clicks plot node voltages, differential voltages, currents and dissipation in the
/// waveform window. It also holds the probe's reference node.
#pragma once

#include "schematic/editor/probing/probe_hints.h"
#include "schematic/editor/view/view_collaborator.h"

namespace vorna {

class CRawDoc;
class NetMenu;
class SelectSavedWaveformsDialog;

class Prober : public ViewCollaborator {
public:
    Prober(CDrxView& view, NetMenu& netMenu);

    /// Any mode that ends takes the reference with it.
    void OnEditModeEnded() override;
    void PaintMarkers(QPainter& painter) const override;

    ProbeNodes& Nodes() { return nodes_; }
    const ProbeNodes& Nodes() const { return nodes_; }
    ProbeScope Scope() const;
    ProbeResults Results() const;
    /// Null when the sheet has no waveform window.
    CRawDoc* Waveforms() const;

    /// Asks which entry is meant when there are several; false after Cancel or without data.
    bool Plot(std::vector<std::string> entries, bool remove);
    /// Makes the net at the point the reference node; a bus can not be one.
    void ChooseReference(Point point);
    void DropHeldProbe();
    /// The run of this sheet's schematic asks which waveforms to save; null when it does not.
    SelectSavedWaveformsDialog* SaveNodeDialog() const;

private:
    void BeginSetProbeReference();
    void MarkContextNetAsReference();
    bool SetReference(std::string_view net, Point marker);
    void ClearReference();
    /// The markers and the hint.
    void ShowChange();

    CDrxView& view_;
    NetMenu& netMenu_;
    ProbeNodes nodes_;
};

}  // namespace vorna
