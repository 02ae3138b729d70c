/// The commands of the waveform window. Those of the menu bar act on the active pane or on all
/// panes; those with "This" in their names are the pop-up menu's, and act on the pane under it.
#pragma once

#include "shell/run/run_commands.h"

namespace vorna::cmd::plot {

// Zooming.
inline constexpr Command kZoomArea{"Zoom &Area", "zoom-area", "Zoom to a rectangle"};
// Bound to the active pane, also when it is chosen from the pop-up menu, which lists this same
// constant.
inline constexpr Command kZoomBack{"Zoom &Back", "zoom-back", "Zoom out"};
// Ends the current mouse mode and stores an undo step before it fits the whole plot.
inline constexpr Command kZoomToFit{"Zoom to &Fit", "zoom-fit", "Show all of the data"};
// Shares its text and icon with kZoomToFit but is a constant of its own, because handlers are
// bound per command: this one fits a single pane, the other the whole plot.
inline constexpr Command kFitThisPane{"Zoom to &Fit", "zoom-fit", "Show all of this pane's data"};
// A mouse mode: choosing it only installs the pan tool, and the plot moves on a later click.
inline constexpr Command kPan{"Pan", "pan", "Center the plot on the point that is clicked"};
// Enabled by the traces of the active pane, though its handler refreshes the whole plot.
inline constexpr Command kAutorangeY{"Autorange &Y-axis", "autorange",
                                     "Fit the vertical axes to the data"};
inline constexpr Command kAutorangeThisPane{"Autorange &Y-axis", "autorange",
                                            "Fit this pane's vertical axes to the data"};
inline constexpr Command kManualLimits{"&Manual Limits", "manual-limits",
                                       "Enter the limits of the axes"};
// A toggle on the autoranging setting, not an action on a pane. The dialogs for adding and
// choosing traces start from its value, and deleting a trace in the expression editor passes it on
// directly.
inline constexpr Command kAutoranging{"&Autoranging", "",
                                      "Rescale axis by default when adding/deleting traces."};

// Traces.
inline constexpr Command kVisibleTracesOfThisPane{"&Visible Traces", "visible-traces",
                                                  "Select the traces to plot on this pane"};
// Needs a loaded dataset but no plotted trace, so it works on an empty pane.
inline constexpr Command kAddTrace{"Add trace", "add-trace", "Plot a trace or an expression"};
inline constexpr Command kAddTraceToThisPane{"Add &Trace", "add-trace",
                                             "Plot a trace or an expression on this pane"};
// The last text is also passed to the mouse mode as its prompt, for this command and for Cut, so
// rewording it changes what both of them show.
inline constexpr Command kDeleteMode{"Delete Traces", "delete-trace",
                                     "Delete the traces and annotations that are clicked"};
inline constexpr Command kSelectSteps{"Select Steps", "select-steps",
                                      "Select which runs of .step'ed a dataset are plotted."};
inline constexpr Command kSelectStepsOfThisPane{
    "Select Steps", "select-steps",
    "Select which runs of .step'ed a dataset are plotted on this pane."};
// Works on the whole plot, which is why the pop-up menu can list it without a variant for one
// pane.
inline constexpr Command kResetColors{"Reset Colors", "", "Hand out the trace colors anew"};

// Panes.
inline constexpr Command kAddPane{"Add &Plot Pane", "add-pane", "Add a pane above the others"};
// Enabled only while there is more than one pane, as is kDeleteThisPane, so neither can remove the
// last one.
inline constexpr Command kDeleteActivePane{"Delete Active Pane", "delete-pane",
                                           "Delete the active pane"};
inline constexpr Command kDeleteThisPane{"Delete this Pane", "delete-pane", "Delete this pane"};
// Carries a check mark that follows the plot's state. The state belongs to the plot, not to a
// pane, so both menus share the command.
inline constexpr Command kSyncAxes{"Sync. &Horiz. Axes", "sync-axes",
                                   "Give all panes the same horizontal axis"};
// Flips the active pane's grid and gives the result to all panes: if the active pane's grid is off
// and another's is on, both end up on.
inline constexpr Command kGrid{"Grid", "plot-grid", "Show or hide the grid"};
// Changes one pane, but also writes the showGrid setting, just as kGrid does.
inline constexpr Command kGridOfThisPane{"Grid", "plot-grid", "Show or hide this pane's grid"};
// Available only while the active pane has traces, since there are no points to mark otherwise.
inline constexpr Command kMarkPoints{"Mark &Data Points", "data-points",
                                     "Mark each point of the data"};
inline constexpr Command kMarkPointsOfThisPane{"Mark &Data Points", "data-points",
                                               "Mark each point of the data on this pane"};
// Enabled only when the active pane's eye diagram is available, and like kGrid it sets all panes
// by the active one.
inline constexpr Command kEyeDiagram{"Enable", "eye-diagram",
                                     "Fold the traces into an eye diagram"};
inline constexpr Command kEyeDiagramOfThisPane{"Enable", "eye-diagram",
                                               "Fold this pane's traces into an eye diagram"};
inline constexpr Command kEyeProperties{"Properties", "", "Set up the eye diagram"};
inline constexpr Command kEyePropertiesOfThisPane{"Properties", "",
                                                  "Set up this pane's eye diagram"};
// Listed at the end of the annotation submenu, and so reachable from the menu bar and the pop-up
// menu.
inline constexpr Command kRedraw{"Redraw", "redraw", "Redraw window"};

// Annotations.
inline constexpr Command kLabelCursor{"Label Curs. Pos.", "cursor-label",
                                      "Annotate the plot with the cursor's position."};
inline constexpr Command kPlaceText{"Place Text", "text", "Annotate the plot with text."};
inline constexpr Command kDrawArrow{"Draw Arrow", "arrow", "Annotate the plot with an arrow."};
inline constexpr Command kDrawLine{"Draw Line", "line", "Annotate the plot with lines."};
inline constexpr Command kDrawBox{"Draw Box", "rectangle", "Annotate the plot with a rectangle."};
inline constexpr Command kDrawCircle{"Draw Circle", "circle", "Annotate the plot with a circle."};
inline constexpr Command kAnnotationStyle{"Line Style/Color", "line-style",
                                          "Set the style and color of new annotations."};
inline constexpr Command kMoveAnnotations{"Move", "move", "Move Notes/Annotations"};
inline constexpr Command kDragAnnotations{"Drag", "drag", "Drag Notes/Annotations"};

// Files. Save and Save As store the plot settings.
inline constexpr Command kOpenSettings{"Open Plot Settings File", "open-plot-settings",
                                       "Read the panes and traces from a file"};
// Enabled while the remembered settings file exists. A reload that fails forgets the path.
inline constexpr Command kReloadSettings{"Reload Plot Settings", "reload-plot-settings",
                                         "Read the plot settings file again"};
// Opens the same editor that the expression checker offers from within the trace dialogs.
inline constexpr Command kEditPlotDefs{"Edit Plot Defs File", "doc-plot-definitions",
                                       "Edit your own waveform functions"};
inline constexpr Command kExport{"&Export", "export", "Export selected data to a text file."};
inline constexpr Command kExecuteMeasScript{
    "Execute .MEAS Script", "", "Run an external ASCII file scripting .measure commands."};
inline constexpr Command kConvertToFastAccess{"Convert to Fast Access", "",
                                              "Convert this .raw file to Fast Access format."};
inline constexpr Command kFft{"FFT", "fft", "Compute the Fourier transform of traces"};
inline constexpr Command kFftOfThisPane{"FFT", "fft",
                                        "Compute the Fourier transform of this pane's traces"};

}  // namespace vorna::cmd::plot
