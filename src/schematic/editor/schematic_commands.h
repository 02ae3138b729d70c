/// The commands that only schematic windows have.
#pragma once

#include "shell/run/run_commands.h"

namespace vorna::cmd::schematic {

// Placing.
inline constexpr Command kComponent{"&Component", "component", "Choose a component and place it"};
// Being inline, each of these constants is one object for the whole program, however many files
// include the header.
inline constexpr Command kResistor{"Resistor", "resistor", "Place a resistor"};
inline constexpr Command kCapacitor{"Capacitor", "capacitor", "Place a capacitor"};
inline constexpr Command kInductor{"Inductor", "inductor", "Place an inductor"};
inline constexpr Command kDiode{"Diode", "diode", "Place a diode"};
// The ampersand in a label marks the letter that picks the entry in an open menu. The labels here
// that share the Edit menu use different letters, such as W, N and G in this group, so a new one
// needs a letter that is still free.
inline constexpr Command kDrawWire{"Draw &Wire", "wire", "Draw wires"};
inline constexpr Command kLabelNet{"Label &Net", "net-label", "Give a net a name"};
inline constexpr Command kPlaceGround{"Place &GND", "ground", "Place a ground symbol"};
inline constexpr Command kPlaceBusTap{"Place BUS tap", "bus-tap", "Lead one net out of a bus"};
// Unlike a directive, this text stays out of the netlist.
inline constexpr Command kText{"&Text", "text", "Place a comment"};
inline constexpr Command kDirective{"&SPICE Directive", "directive",
                                    "Place a text that goes into the netlist"};
// The four shape commands and the line style form the Draw submenu of the Edit menu.
inline constexpr Command kDrawLine{"Line", "line", "Draw lines"};
inline constexpr Command kDrawRectangle{"Rectangle", "rectangle", "Draw a rectangle"};
inline constexpr Command kDrawCircle{"Circle", "circle", "Draw a circle or an ellipse"};
inline constexpr Command kDrawArc{"Arc", "arc", "Draw an arc"};
inline constexpr Command kLineStyle{"Line Stye", "line-style", "Choose the style of new shapes"};

// Changing.
inline constexpr Command kDelete{"&Delete", "delete", "Delete what you click on or enclose"};
// Takes the letter U, as D belongs to Delete in the same menu.
inline constexpr Command kDuplicate{"D&uplicate", "duplicate", "Copy what you click on or enclose"};
// Differs from dragging in what happens to attached wires, which stay where they are.
inline constexpr Command kMove{"&Move", "move", "Move items and leave their wires behind"};
inline constexpr Command kDrag{"Dr&ag", "drag", "Move items and stretch their wires"};
// While records are carried, each use adds a further quarter turn to the grip.
inline constexpr Command kRotate{"&Rotate", "rotate", "Turn what is being placed or moved"};
// While records are carried, it is combined with the turn reached so far, so the order of turning
// and mirroring matters.
inline constexpr Command kMirror{"M&irror", "mirror", "Mirror what is being placed or moved"};
// Stands in no menu of the schematic window's layout and is reached there by Alt+Ctrl+Shift+R.
inline constexpr Command kReannotate{"Reannotate", "", "Renumber all reference designators"};

// The menu of a net.
inline constexpr Command kHighlightNet{"Highlight Net", "highlight-net",
                                       "Draw this net in the highlight color"};
inline constexpr Command kDeleteNet{"Delete Net", "delete-net",
                                    "Remove every wire and flag connected to this net"};
// Shares its second string with kSetProbeReference, so that string can't serve as a unique key for
// a command. This one is for the net that was clicked, while the other stands in the View and
// context menus.
inline constexpr Command kMarkReference{
    "Mark Reference", "probe-reference",
    "Mark this node as the reference voltage for cross-probing."};

// Hierarchy.
inline constexpr Command kOpenSheetSymbol{"Open this Sheet's &Symbol", "hierarchy",
                                          "Open this schematic's symbol."};
inline constexpr Command kNewBlockSymbol{"Create a &New Symbol", "new-symbol",
                                         "Create a symbol for this hierarchy"};
inline constexpr Command kNewSheet{"Create a New S&heet", "new",
                                   "Create a schematic for this hierarchy"};

// Viewing.
inline constexpr Command kZoomArea{"Zoom &Area", "zoom-area", "Zoom in on a point or a rectangle"};
inline constexpr Command kZoomBack{"Zoom &Back", "zoom-back", "Show more of the schematic"};
// Has a toolbar button and menu entries but, like kPan, no entry among the remappable keys.
inline constexpr Command kZoomToFit{"Zoom to &Fit", "zoom-fit", "Show the whole schematic"};
inline constexpr Command kPan{"Pan", "pan", "Center the window on the point that you click"};
inline constexpr Command kShowGrid{"Show Grid", "grid", "Show little grid dots on the schematic"};
inline constexpr Command kMarkUnconnectedPins{
    "Mark Unconn. Pins", "unconnected-pins",
    "Draw attention to unconnected pins with by drawing a square around them"};
inline constexpr Command kMarkTextAnchors{
    "Mark Text Anchors", "anchors",
    "Show the anchor point to which text is justified as small black circles"};
inline constexpr Command kShowRatingIssues{"Show Rating Issues", "warning",
                                           "Mark the components on which the last run has notes"};
// Stands in no menu of the window's layout either. Alt+Ctrl+Shift+H is its key there.
inline constexpr Command kShowHiddenValues{"Show Hidden Values", "attributes",
                                           "Show the hidden attribute values for a moment"};

// Reports and listings.
inline constexpr Command kShowBillOfMaterials{
    "Show on Sche&matic", "bill-of-materials",
    "Print a list the components of this circuit at the bottom of the schematic."};
// Has the same label and second string as kCopyEfficiencyReport. In the menu only the title of the
// submenu tells them apart.
inline constexpr Command kCopyBillOfMaterials{"&Paste to clipboard", "copy",
                                              "Paste BOM onto ASCII clipboard"};
// The label is also that of kShowBillOfMaterials, so the two must stay in separate submenus.
inline constexpr Command kShowEfficiencyReport{
    "Show on Sche&matic", "efficiency-report",
    "Print the efficiency report at the bottom of the schematic"};
inline constexpr Command kCopyEfficiencyReport{"&Paste to clipboard", "copy",
                                               "Paste Efficiency Report onto ASCII clipboard"};
// SheetRunner answers it with the simulation form of the netlist. The LVS form is reached through
// an application hook instead.
inline constexpr Command kViewNetlist{"SPICE &Netlist", "doc-netlist",
                                      "Display the SPICE netlist for this schematic"};
// Listed among the layout's tool items and not in the View menu beside the other netlist command.
inline constexpr Command kExportNetlist{"Export Netlist", "export",
                                        "Extract a nelist for, e.g.,  PCB layout."};

// Simulating.
inline constexpr Command kEditSimulationCommand{"Edit Simulation Cmd", "simulation-command",
                                                "Enter, Edit, or Select the Simulation Command"};
// Enabled only while the window has waveforms and no run is going on.
inline constexpr Command kAutorangeYAxis{"Autorange &Y-axis", "autorange",
                                         "Fit the vertical axes to the waveforms"};
inline constexpr Command kSetProbeReference{
    "Set Probe Reference", "probe-reference",
    "Define a node to be the reference voltage for differential cross-probing."};

}  // namespace vorna::cmd::schematic
