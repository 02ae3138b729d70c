/// The waveform window's side of its dialogs: what each is given, and what becomes of its answer.
#pragma once

#include <memory>

#include "waveform/viewer/dialogs/axis_dialogs.h"

namespace vorna {

class CRawView;
class CursorReadouts;
class EyeDiagramDialog;

class DialogCommands {
public:
    explicit DialogCommands(CRawView& view);
    ~DialogCommands();

    CursorReadouts& Readouts() { return *readouts_; }

    void AddTraces(PlotPane& pane);
    void EditManualLimits(PlotPane& pane);
    void EditVerticalAxis(PlotPane& pane, std::size_t axis);
    void EditHorizontalAxis(PlotPane& pane);
    void ShowMeasurement(PlotPane& pane, std::size_t trace);
    void EditTrace(PlotPane& pane, std::size_t trace);
    void EditHorizontalQuantity(PlotPane& pane);
    void EditAnnotation(PlotPane& pane, std::size_t annotation);
    /// Asks for a text, which then follows the mouse until it is placed.
    void PlaceText();
    /// The look of the annotations yet to be drawn, and the axis that they refer to.
    void EditAnnotationDefaults();
    void LabelCursorPosition();
    /// The spectra of time-domain traces, or the impulse responses of frequency-domain ones, in a
    /// new window.
    void LaunchFft(PlotPane& pane);
    /// Opens the eye diagram's window for the pane, in place of one that was open.
    void ShowEyeProperties(PlotPane& pane);
    EyeDiagramDialog* EyeWindow() const { return eyeWindow_.get(); }
    void ConvertToFastAccess();
    void SelectPaneSteps(PlotPane& pane);
    void ExportTraces();
    void EditVisibleTraces(PlotPane& pane);
    /// Runs the .meas cards of a file on the data, and shows the report.
    void ExecuteMeasureScript();
    /// The runs of the stepped simulation that the cursors are on.
    void ShowCursorStepInformation(bool ofFirst, bool ofSecond);
    void UpdateCursorReadouts();

private:
    void BindAnnotationCommands();
    LimitFieldLook Look() const;
    ExpressionChecker Checker() const;
    DataRangeTexts DataRange(const PlotPane& pane) const;
    /// A live display holds still while its limits are typed.
    void PauseLiveDisplay();

    CRawView& view_;
    std::unique_ptr<CursorReadouts> readouts_;
    std::unique_ptr<EyeDiagramDialog> eyeWindow_;
    int measureFilterIndex_ = 2;  ///< The ".measure script files" entry.
};

}  // namespace vorna
