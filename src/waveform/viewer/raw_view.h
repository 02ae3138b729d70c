/// The waveform window: a canvas that shows a `PlotModel` and hands the mouse to its tools. What
/// needs a dialog it only announces, by a signal or a command; its constructor is where those who
/// answer are attached.
#pragma once

#include "platform/documents/view.h"
#include "platform/output/printing.h"
#include "settings/profile_settings.h"
#include "waveform/viewer/commands/dialog_commands.h"
#include "waveform/viewer/commands/settings_file_commands.h"
#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/drawing/plot_picture.h"
#include "waveform/viewer/expression_setup.h"
#include "waveform/viewer/raw_doc.h"
#include "waveform/viewer/tools/plot_hints.h"
#include "waveform/viewer/tools/plot_tool.h"

namespace vorna {

/// The pane that a command acts on: the menu bar's the active one, the pop-up's the one under it.
enum class PaneChoice { Active, UnderPopup };

class CRawView : public View, public Printable {
    Q_OBJECT

public:
    explicit CRawView(CRawDoc& document);

    CRawDoc& Doc() const { return document_; }
    ProfileSettings& Settings() const;
    PlotModel& Plot() { return plot_; }
    const PlotModel& Plot() const { return plot_; }
    PlotTools& Tools() { return tools_; }
    DialogCommands& Dialogs() { return *dialogs_; }

    // Showing the model.

    /// Call it after any change to the model but a move of the cursors. It ends a gesture.
    void Redraw();
    /// Call it after cursors were moved, attached or detached.
    void ShowCursors();
    void RaiseTrace(const PlotPane& pane, const PlotTrace& trace);
    void ShowHint(std::string_view text) { hint_.Show(text); }

    /// Brings the panes' layout, on which all pixel positions rest, up to date with the model.
    void EnsureLaidOut();
    /// Whether the window has ever shown its traces.
    bool HasPainted() const { return hasPainted_; }
    /// Whether another document's window is the active one.
    bool IsInBackground() const { return inBackground_; }
    PlotTextMeasure TextMeasure() const { return PlotTextMeasure(Settings()); }
    PlotHit HitTest(Point point) const { return HitTestPlot(plot_, point, TextMeasure()); }

    // Commands.

    /// Under a pop-up menu that lies on no pane, the active one.
    PlotPane& ChosenPane(PaneChoice choice);
    /// Binds a command that changes the model, and redraws after it.
    CommandBinding& BindChange(const Command& command, std::function<void()> change);
    /// The same for a change to one pane. Under a pop-up menu that lies on none it does nothing.
    CommandBinding& BindPaneChange(const Command& command, PaneChoice choice,
                                   std::function<void(PlotPane&)> change);
    /// Runs one of its own commands, if it is enabled, although another window may be active.
    void Execute(const Command& command);

    // The document's data.

    /// The data set has been replaced or emptied.
    void RebindPaneTraces(DataUpdate update);
    void RefreshAfterDocumentUpdate(DataUpdate update);
    void ExtendMarchingTraces();

    void OnInitialUpdate() override;
    void OnActivate(bool active) override;
    void OnClose() override;
    void OnSettingsChanged() override;
    void CancelEditMode() override { tools_.EndMode(); }
    void PrintPage(QPainter& painter, const QRect& page, int pageIndex) override;

signals:
    /// What the cursors read may have changed, or whether they are shown.
    void CursorsChanged();

    // Left clicks; the third is one with Ctrl on the name of a trace.
    void VerticalAxisClicked(std::size_t pane, std::size_t axis);
    void HorizontalAxisClicked(std::size_t pane);
    void MeasurementRequested(std::size_t pane, std::size_t trace);

    // Right clicks.
    void AnnotationEditRequested(std::size_t pane, std::size_t annotation);
    void TraceEditRequested(std::size_t pane, std::size_t trace);
    void HorizontalQuantityEditRequested(std::size_t pane);
    void CursorStepsRequested(bool ofFirst, bool ofSecond);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool ShowInitialTraces();
    void RecompileIfNeeded();
    void ShowLoading(const std::string& text);
    void RightClick(Point point);
    void FollowControlKey(const QKeyEvent& event);

    CRawDoc& document_;
    ExpressionSetup expressions_;
    PlotModel plot_;
    PlotPicture picture_;
    PlotTools tools_{*this};
    SettingsFileCommands settingsFile_{*this};
    std::unique_ptr<DialogCommands> dialogs_;
    StatusHint hint_;

    PlotPointerEvent lastPointer_;
    std::optional<std::size_t> popupPane_;
    bool rightPressUsed_ = false;  ///< It ended a mode, so its release opens nothing.
    bool awaitsFirstRows_ = false;
    bool hasPainted_ = false;
    bool inBackground_ = false;
    bool modelInUse_ = false;  ///< Further up the call stack, so a paint shows the old picture.
};

}  // namespace vorna
