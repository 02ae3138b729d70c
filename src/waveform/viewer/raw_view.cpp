/*
 * Turns Qt's events into changes of the plot model and paints that model through a cached picture.
 * Mouse events and key presses first lay the plot out, since hit tests and tools work with the
 * panes' pixel positions. A change ends in `Redraw`, which discards the picture for the next paint
 * to rebuild, while cursors and the current tool are drawn over it each time. `modelInUse_` guards
 * against re-entry: a paint that comes while the model is being changed or laid out shows the old
 * picture and touches nothing else.
 */
#include "waveform/viewer/raw_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include "platform/dialogs/messages.h"
#include "platform/qt_geometry.h"
#include "platform/qt_text.h"
#include "shell/app_context.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/commands/plot_menus.h"
#include "waveform/viewer/commands/view_commands.h"
#include "waveform/viewer/dialogs/cursor_readouts.h"
#include "waveform/viewer/drawing/cursor_painter.h"
#include "waveform/viewer/drawing/plot_painter.h"
#include "waveform/viewer/model/cursors/window_cursors.h"
#include "waveform/viewer/tools/arrow_keys.h"

namespace vorna {
namespace {

// `buttons()` gives the buttons still held, not the one that caused the event: the release of the
// left button arrives with `buttonDown` false.
PlotPointerEvent PointerOf(const QMouseEvent& event) {
    return {.at = ToPoint(event.position().toPoint()),
            .buttonDown = event.buttons().testFlag(Qt::LeftButton),
            .control = event.modifiers().testFlag(Qt::ControlModifier)};
}

}  // namespace

// The callbacks are in place before `SetDataset`, so that a message raised there is shown.
// `dialogs_` is made last and is null until then, so nothing that runs earlier may call
// `Dialogs()`.
CRawView::CRawView(CRawDoc& document)
    : View(document),
      document_(document),
      expressions_(document.Context()),
      plot_(Settings().drafting.undoHistorySize, Settings().waveforms.showGrid),
      picture_(plot_, Settings()),
      hint_(document.Context().Status()) {
    // Qt need not clear the background, because each paint covers the window with the pixmap.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Right clicks then arrive as plain mouse events, and `RightClick` decides on the release
    // whether a menu opens.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);

    PlotData& data = plot_.Data();
    expressions_.Refresh(data.options);
    data.showStatus = [this](const std::string& text) { ShowLoading(text); };
    // The trouble may come to light in the middle of a paint, when no box can be shown.
    data.showError = [this](const std::string& text) {
        // With `this` as the timer's context, the message is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, this, [text] { ShowMessage(text); });
    };
    plot_.SetDataset(&document.Dataset());

    BindViewCommands(*this);
    dialogs_ = std::make_unique<DialogCommands>(*this);
}

ProfileSettings& CRawView::Settings() const {
    return document_.Context().Settings();
}

// Opening.

void CRawView::OnInitialUpdate() {
    // Initial traces keep the saved settings from being loaded at all, and the plot is then
    // fitted. Saved limits survive only if the settings were loaded and the user opened the file;
    // a window opened for a run is fitted even with them.
    const bool hasSettings = !ShowInitialTraces() && settingsFile_.LoadPlotSettingsOnOpen();
    if (!hasSettings || !document_.WasOpenedByUser()) plot_.ZoomToFit();
    if (document_.IsRunning()) RefreshAfterDocumentUpdate(DataUpdate::LiveStarted);
    Redraw();

    const std::string& plotName = document_.Dataset().Header().plotName;
    if (Settings().waveforms.startWithVisibleTraces || plotName == kFftPlot ||
        plotName == kImpulsePlot) {
        // The dialog waits for the event loop. By then the window may be hidden or have traces, so
        // both are tested at that time.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !plot_.HasTraces()) Execute(cmd::kVisibleTraces);
        });
    }
}

/// Those that the opener asks for, or else the only one that there is.
bool CRawView::ShowInitialTraces() {
    // With two variables the second is plotted unasked; with three, nothing is chosen. The result
    // comes from the plot and not from the names, so if no name became a trace, the saved settings
    // are still tried.
    std::vector<std::string> names = document_.Opening().initialTraces;
    const std::vector<RawVariable>& variables = document_.Dataset().Variables();
    if (names.empty() && variables.size() == 2) names = {variables[1].name};
    for (const std::string& name : names) plot_.ActivePane().AddTrace(name);
    return plot_.HasTraces();
}

void CRawView::OnClose() {
    hint_.Clear();
    dialogs_->Traces().Readouts().HideAll();
}

void CRawView::OnActivate(bool active) {
    inBackground_ = !active;
    if (active) RecompileIfNeeded();
    dialogs_->Traces().UpdateCursorReadouts();
}

// Redraws even if no expression was affected, because colours and the like are read from the
// settings while painting.
void CRawView::OnSettingsChanged() {
    RecompileIfNeeded();
    Redraw();
}

void CRawView::RecompileIfNeeded() {
    if (!expressions_.Refresh(plot_.Data().options)) return;
    plot_.SetDataset(&document_.Dataset());
    Redraw();
}

// The document's data.

void CRawView::RebindPaneTraces(DataUpdate update) {
    // The answer of `Refresh` can be ignored here, as the data set is bound again in either case.
    expressions_.Refresh(plot_.Data().options);
    plot_.SetDataset(&document_.Dataset());
    RefreshAfterDocumentUpdate(update);
}

void CRawView::RefreshAfterDocumentUpdate(DataUpdate update) {
    // True only while a live run has no rows. The first rows lead back here, `HasRows` then holds,
    // and later rows take the cheaper path through `ExtendMarchingTraces`.
    awaitsFirstRows_ = update == DataUpdate::LiveStarted && !plot_.Data().HasRows();
    plot_.RefreshAfterDocumentUpdate(update);
    Redraw();
}

/// The plot holds still under a gesture, and catches up with the first rows after it.
void CRawView::ExtendMarchingTraces() {
    if (awaitsFirstRows_) return RefreshAfterDocumentUpdate(DataUpdate::LiveStarted);
    // Skipped rows are not lost: they are already in the data set, and the next call outside a
    // gesture takes them up.
    if (tools_.InGesture()) return;
    const LiveRepaint repaint = plot_.ExtendMarchingTraces();
    if (repaint == LiveRepaint::Everything) Redraw();
    if (repaint == LiveRepaint::NewRows) {
        // Adds to the present picture; `Redraw` would discard it.
        picture_.DrawNewRows();
        update();
    }
}

/// The status line paints at once, and with it this window, while the model is in mid-change.
void CRawView::ShowLoading(const std::string& text) {
    // A text that comes during a layout or another message is dropped, since showing it would
    // paint the window again.
    if (modelInUse_) return;
    const QScopedValueRollback inUse(modelInUse_, true);
    StatusLine& status = document_.Context().Status();
    // Runs after the work in hand. It clears the line only if the same text is still there, so a
    // newer message stays, and it repaints the cursors that the paint in between left out.
    QTimer::singleShot(0, this, [this, &status, text] {
        if (status.GetStatusText() == text) status.ShowStatusText({});
        update();
    });
    status.ShowStatusText(text);
}

// Painting.

void CRawView::Redraw() {
    tools_.EndGesture();
    picture_.Invalidate();
    update();
}

// Cursors are not part of the picture, so it stays valid and only the window is repainted.
void CRawView::ShowCursors() {
    update();
    emit CursorsChanged();
}

void CRawView::RaiseTrace(const PlotPane& pane, const PlotTrace& trace) {
    picture_.DrawOnTop(pane, trace);
    update();
}

/// Laying out may move the cursors. Their readouts are windows, which a paint must not open.
void CRawView::EnsureLaidOut() {
    // This class handles no resize event: size and pixel ratio are passed on every call, so a
    // resized window is laid out at its next paint or input.
    if (modelInUse_) return;
    const QScopedValueRollback inUse(modelInUse_, true);
    if (picture_.Update(size(), devicePixelRatioF())) {
        QTimer::singleShot(0, this, &CRawView::CursorsChanged);
    }
}

void CRawView::paintEvent(QPaintEvent*) {
    EnsureLaidOut();
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_.Pixmap());
    // `hasPainted_` therefore stays false until a paint has really shown traces.
    if (modelInUse_ || !picture_.ShowsTraces()) return;
    hasPainted_ = true;
    const PlotCanvas canvas(painter, PlotMedium::Screen, Settings());
    DrawCursors(canvas, plot_);
    DrawCursorLabelMarks(canvas, plot_);
    tools_.Current().Paint(canvas);
}

void CRawView::PrintPage(QPainter& painter, const QRect& page, int /*pageIndex*/) {
    EnsureLaidOut();
    PrintPlot({painter, PlotMedium::Printer, Settings()}, plot_, page,
              PathToQString(document_.Path()));
    Redraw();
}

// Commands.

PlotPane& CRawView::ChosenPane(PaneChoice choice) {
    // Panes may have gone since the menu opened. If it opened on index 2 and two panes are left, 2
    // < 2 fails and the active pane is used.
    const bool underPopup =
        choice == PaneChoice::UnderPopup && popupPane_ && *popupPane_ < plot_.Panes().size();
    return underPopup ? plot_.Panes()[*popupPane_] : plot_.ActivePane();
}

// The layout comes first because a change may depend on pixel positions.
CommandBinding& CRawView::BindChange(const Command& command, std::function<void()> change) {
    return Bind(command, [this, change = std::move(change)] {
        EnsureLaidOut();
        change();
        Redraw();
    });
}

CommandBinding& CRawView::BindPaneChange(const Command& command, PaneChoice choice,
                                         std::function<void(PlotPane&)> change) {
    return BindChange(command, [this, choice, change = std::move(change)] {
        if (choice == PaneChoice::Active || popupPane_) change(ChosenPane(choice));
    });
}

void CRawView::Execute(const Command& command) {
    const CommandBinding* binding = FindBinding(command);
    if (binding && binding->State().enabled) binding->Run();
}

// The mouse and the keyboard.

void CRawView::mousePressEvent(QMouseEvent* event) {
    EnsureLaidOut();
    lastPointer_ = PointerOf(*event);
    // Kept until the release, where `RightClick` reads and clears it.
    if (event->button() == Qt::RightButton) rightPressUsed_ = tools_.RightPress();
    if (event->button() == Qt::LeftButton && picture_.ShowsTraces()) tools_.Press(lastPointer_);
}

void CRawView::mouseMoveEvent(QMouseEvent* event) {
    EnsureLaidOut();
    lastPointer_ = PointerOf(*event);
    if (picture_.ShowsTraces()) tools_.Move(lastPointer_);
}

void CRawView::mouseReleaseEvent(QMouseEvent* event) {
    EnsureLaidOut();
    lastPointer_ = PointerOf(*event);
    if (event->button() == Qt::RightButton) RightClick(lastPointer_.at);
    if (event->button() == Qt::LeftButton && picture_.ShowsTraces()) tools_.Release(lastPointer_);
}

/// Names can be edited straight from a mode, which the press has just ended.
void CRawView::RightClick(Point point) {
    // After a press that ended a mode, only trace names and the horizontal title still respond;
    // annotations, cursors and the menu do not. The order of the branches is what ensures this.
    const bool endedMode = std::exchange(rightPressUsed_, false);
    const PlotHit hit = HitTest(point);
    const auto annotation = FindAnnotationAt(plot_, point, TextMeasure());
    if (annotation && !endedMode) {
        emit AnnotationEditRequested(annotation->pane, annotation->index);
    } else if (hit.kind == PlotHit::Kind::TraceLabel) {
        emit TraceEditRequested(hit.pane, hit.index);
    } else if (hit.kind == PlotHit::Kind::XTitle) {
        emit HorizontalQuantityEditRequested(hit.pane);
    } else if (endedMode) {
        return;
    } else if (hit.kind == PlotHit::Kind::Cursor && plot_.Data().IsStepped()) {
        emit CursorStepsRequested(HitTestCursor(plot_, point) == 0,
                                  HitTestCursor(plot_, point, true) == 1);
    } else {
        // Stored before the menu is shown, because its commands find their pane through
        // `ChosenPane`.
        popupPane_ = plot_.PaneAtPoint(point);
        document_.Context().Commands().ShowPopup(PanePopupItems(), mapToGlobal(ToQPoint(point)));
    }
}

void CRawView::keyPressEvent(QKeyEvent* event) {
    EnsureLaidOut();
    if (event->key() == Qt::Key_Escape) tools_.EndMode();
    FollowControlKey(*event);
    if (!HandleArrowKey(*this, *event)) View::keyPressEvent(event);
}

void CRawView::keyReleaseEvent(QKeyEvent* event) {
    FollowControlKey(*event);
    View::keyReleaseEvent(event);
}

/// Ctrl changes what a gesture will do, and its pointer shows that at once.
void CRawView::FollowControlKey(const QKeyEvent& event) {
    // The mouse has not moved, so the tool is sent its last position again with only the Ctrl
    // state changed.
    if (event.key() != Qt::Key_Control || !tools_.InGesture()) return;
    lastPointer_.control = event.type() == QEvent::KeyPress;
    tools_.Move(lastPointer_);
}

}  // namespace vorna
