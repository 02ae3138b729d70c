/*
 * Connects the annotation commands of a waveform view to tools and dialogs. Drawing, moving and
 * dragging switch the view's tool mode, while the other commands run methods of this class.
 * EditAnnotation and LabelCursorPosition change the plot themselves, in a fixed order: lay out,
 * push an undo state, change, redraw. PlaceText hands its text to a tool instead, and
 * EditAnnotationDefaults changes settings and the pane's unit without an undo state.
 */
#include "waveform/viewer/commands/annotation_commands.h"

#include "base/text.h"
#include "waveform/viewer/commands/dialog_support.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/dialogs/annotation_dialogs.h"
#include "waveform/viewer/model/annotations.h"
#include "waveform/viewer/model/cursors/window_cursors.h"
#include "waveform/viewer/raw_view.h"
#include "waveform/viewer/tools/annotation_tools.h"

namespace vorna {

AnnotationCommands::AnnotationCommands(CRawView& view) : view_(view) {
    // Reads the plot when it is called, not while the commands are being bound.
    const auto hasTraces = [&view] { return view.Plot().HasTraces(); };
    for (const auto& [command, kind] : {std::pair{&cmd::plot::kDrawLine, AnnotationKind::Line},
                                        {&cmd::plot::kDrawArrow, AnnotationKind::Arrow},
                                        {&cmd::plot::kDrawBox, AnnotationKind::Rectangle},
                                        {&cmd::plot::kDrawCircle, AnnotationKind::Circle}}) {
        // The handler copies command and kind, because the loop's bindings are gone by the time it
        // runs. Each run of the command makes a new tool.
        view.Bind(*command,
                  [&view, command, kind] {
                      view.Tools().SetMode(std::make_shared<AnnotationDrawTool>(view, kind),
                                           command->prompt);
                  })
            .EnabledWhen(hasTraces);
    }
    // One tool class serves both commands, and `drag` is what tells them apart.
    for (const auto& [command, drag] :
         {std::pair{&cmd::plot::kMoveAnnotations, false}, {&cmd::plot::kDragAnnotations, true}}) {
        view.Bind(*command,
                  [&view, command, drag] {
                      view.Tools().SetMode(std::make_shared<AnnotationMoveTool>(view, drag),
                                           command->prompt);
                  })
            .EnabledWhen(hasTraces);
    }
    // This handler and those below hold `this`, so the object must stay alive as long as the view
    // can call them.
    view.Bind(cmd::plot::kPlaceText, [this] { PlaceText(); }).EnabledWhen(hasTraces);
    view.Bind(cmd::plot::kAnnotationStyle, [this] { EditAnnotationDefaults(); });
    // Depends on a cursor instead of on traces, since the label is made from a cursor's position.
    // Either of the two will do.
    view.Bind(cmd::plot::kLabelCursor, [this] { LabelCursorPosition(); }).EnabledWhen([&view] {
        return view.Plot().FindEnabledCursor(0) || view.Plot().FindEnabledCursor(1);
    });
    // The view is both sender and context, so the connection ends with the view and not with this
    // object. The signal carries only indices, so the pane is looked up and may turn out to be
    // missing.
    QObject::connect(&view, &CRawView::AnnotationEditRequested, &view,
                     [this, &view](std::size_t index, std::size_t annotation) {
                         PlotPane* pane = PaneOrNull(view.Plot(), index);
                         if (pane) EditAnnotation(*pane, annotation);
                     });
}

void AnnotationCommands::EditAnnotation(PlotPane& pane, std::size_t annotation) {
    PlotModel& plot = view_.Plot();
    // The index comes from a signal; one that no longer fits the pane is ignored.
    if (annotation >= pane.annotations.size()) return;
    const std::size_t index = PaneIndexOf(plot, pane);
    const PlotAnnotation& shown = pane.annotations[annotation];
    const WaveformColorTable& colors = view_.Settings().colors.waveform;
    // Finds pane and annotation again by index after the layout and the undo push, so `change`
    // does not work on references taken before those calls. The undo state must be pushed first,
    // to hold the plot as it was before the change.
    const auto apply = [&](auto change) {
        view_.EnsureLaidOut();
        plot.PushPlotUndo();
        PlotPane& target = plot.Panes()[index];
        change(target, target.annotations[annotation]);
        view_.Redraw();
    };
    // Works out the index from the address, so `edited` must be an element of the target's own
    // vector. After the erase that reference no longer stands for this annotation, which is why
    // callers return at once.
    const auto remove = [](PlotPane& target, const PlotAnnotation& edited) {
        target.annotations.erase(target.annotations.begin() +
                                 (&edited - target.annotations.data()));
    };
    if (shown.kind == AnnotationKind::Text) {
        const auto text = RunPlotTextDialog({{shown.text, shown.colorIndex, shown.unit},
                                             AxisUnits(pane),
                                             true,
                                             view_.Settings().waveforms.useOmegaForOhm},
                                            colors);
        // A cancelled dialog returns before apply, and so pushes no undo state.
        if (!text) return;
        apply([&](PlotPane& target, PlotAnnotation& edited) {
            // Clearing the text counts as deleting it, since an annotation of blanks alone would
            // remain in the plot with nothing to see.
            if (text->deleteRequested || TrimBlanks(text->text).empty())
                return remove(target, edited);
            edited.text = text->text;
            edited.colorIndex = text->colorIndex;
            // Text and colour are assigned directly, but a new unit goes through
            // RetargetAnnotation, which also gets the pane.
            RetargetAnnotation(target, edited, text->unit);
        });
        return;
    }
    // The kinds without text share this dialog, which offers a line style in place of the text.
    const auto style = RunAnnotationStyleDialog(
        {{shown.lineStyle, shown.colorIndex, shown.unit}, AxisUnits(pane), false}, colors);
    if (!style) return;
    apply([&](PlotPane& target, PlotAnnotation& edited) {
        if (style->deleteRequested) return remove(target, edited);
        edited.lineStyle = style->lineStyle;
        edited.colorIndex = style->colorIndex;
        RetargetAnnotation(target, edited, style->unit);
    });
}

void AnnotationCommands::PlaceText() {
    // Ends the current tool before the dialog opens, so that mode is over even if the user
    // cancels.
    view_.Tools().EndMode();
    const PlotPane& pane = view_.Plot().ActivePane();
    const WaveformSettings& settings = view_.Settings().waveforms;
    const auto text =
        RunPlotTextDialog({{"", settings.annotationColorIndex, DefaultAnnotationUnit(pane)},
                           AxisUnits(pane),
                           false,
                           settings.useOmegaForOhm},
                          view_.Settings().colors.waveform);
    if (!text || TrimBlanks(text->text).empty()) return;
    // Nothing is added to the pane here. The pending annotation holds the content, and the tool
    // that receives it does the placing.
    PendingAnnotation pending;
    pending.kind = AnnotationKind::Text;
    pending.text = text->text;
    pending.colorIndex = text->colorIndex;
    pending.unit = text->unit;
    view_.Tools().SetMode(std::make_shared<TextPlacementTool>(view_, std::move(pending)),
                          cmd::plot::kPlaceText.prompt);
}

void AnnotationCommands::EditAnnotationDefaults() {
    PlotPane& pane = view_.Plot().ActivePane();
    WaveformSettings& settings = view_.Settings().waveforms;
    // The settings store the line style as a plain int, so ClampLineStyle makes a style of it
    // before the dialog gets it.
    const auto style =
        RunAnnotationStyleDialog({{ClampLineStyle(settings.annotationLineStyle),
                                   settings.annotationColorIndex, DefaultAnnotationUnit(pane)},
                                  AxisUnits(pane),
                                  true},
                                 view_.Settings().colors.waveform);
    if (!style) return;
    // Style and colour go into the settings, but the unit only into the active pane, because the
    // choice of units came from that pane's axes.
    settings.annotationLineStyle = static_cast<int>(style->lineStyle);
    settings.annotationColorIndex = style->colorIndex;
    pane.annotationUnit = style->unit;
}

void AnnotationCommands::LabelCursorPosition() {
    PlotModel& plot = view_.Plot();
    const std::optional<std::size_t> number = ActiveCursor(plot);
    if (!number) return;
    view_.EnsureLaidOut();
    // Dereferencing the result relies on ActiveCursor naming only an enabled cursor.
    const std::size_t index = PaneIndexOf(plot, *plot.FindEnabledCursor(*number));
    // The cursor is copied and the pane kept as an index, so that nothing used after PushPlotUndo
    // depends on a reference taken before it.
    const PlotCursor cursor = plot.Panes()[index].cursors[*number];
    plot.PushPlotUndo();
    AddCursorPositionLabel(plot.Panes()[index], cursor,
                           view_.Settings().waveforms.annotationColorIndex,
                           view_.TextMeasure().ForAnnotations());
    view_.Redraw();
}

}  // namespace vorna
