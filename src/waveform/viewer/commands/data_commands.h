/// The commands of the waveform window that work on the data as a whole: spectra, export, .meas
/// scripts, Fast Access, the runs of stepped data, and the eye diagram's window.
#pragma once

#include <memory>

namespace vorna {

class CRawView;
class EyeDiagramDialog;
class PlotPane;

class DataCommands {
public:
    explicit DataCommands(CRawView& view);
    ~DataCommands();

    /// The spectra of time-domain traces, or the impulse responses of frequency-domain ones, in a
    /// new window.
    void LaunchFft(PlotPane& pane);
    void ExportTraces();
    /// Runs the .meas cards of a file on the data, and shows the report.
    void ExecuteMeasureScript();
    void ConvertToFastAccess();
    void SelectPaneSteps(PlotPane& pane);
    /// The runs of the stepped simulation that the cursors are on.
    void ShowCursorStepInformation(bool ofFirst, bool ofSecond);
    /// Opens the eye diagram's window for the pane, in place of one that was open.
    void ShowEyeProperties(PlotPane& pane);
    EyeDiagramDialog* EyeWindow() const { return eyeWindow_.get(); }

private:
    CRawView& view_;
    std::unique_ptr<EyeDiagramDialog> eyeWindow_;
};

}  // namespace vorna
