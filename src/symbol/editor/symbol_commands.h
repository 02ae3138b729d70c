/// The commands that only symbol windows have.
#pragma once

#include "platform/commands/command.h"

namespace vorna::cmd::symbol {

// In Qt labels an ampersand marks the next letter as the mnemonic. The six editing commands use M,
// A, R, I, D and U, so another label with a mnemonic needs a different letter to stay unambiguous.
// As inline constants they can sit in a header that several sources include.
inline constexpr Command kMove{"&Move", "move", "Move what you click on or enclose"};
// The two differ for items that the box cuts: with one end of a line enclosed, Drag lets that end
// follow, while Move leaves the line alone until both ends are inside. MarksInside makes this
// choice.
inline constexpr Command kDrag{"Dr&ag", "drag", "Move what you enclose and stretch what it cuts"};
inline constexpr Command kRotate{"&Rotate", "rotate", "Turn what is being placed or moved"};
inline constexpr Command kMirror{"M&irror", "mirror", "Mirror what is being placed or moved"};
inline constexpr Command kDelete{"&Delete", "delete", "Delete what you click on or enclose"};
// Attribute windows are left out of a copy; DuplicateSelection just clears their marks.
inline constexpr Command kDuplicate{"D&uplicate", "duplicate", "Copy what you click on or enclose"};
// The labels from here on have no mnemonic letter.
inline constexpr Command kLine{"Line", "line", "Draw lines"};
inline constexpr Command kRectangle{"Rect", "rectangle", "Draw a rectangle"};
inline constexpr Command kCircle{"Circle", "circle", "Draw a circle or an ellipse"};
inline constexpr Command kArc{"Arc", "arc", "Draw an arc"};
inline constexpr Command kText{"Text", "text", "Place a text"};
inline constexpr Command kAddPin{"Add Pin/Port", "pin", "Place a pin"};
inline constexpr Command kAttributeWindow{"Attribute Window", "attribute-window",
                                          "Show an attribute's value beside the symbol"};
inline constexpr Command kEditAttributes{"Edit Attributes", "attributes",
                                         "Edit the symbol's attributes"};
inline constexpr Command kOpenSchematic{"Open Schematic", "hierarchy",
                                        "Open the schematic that this symbol stands for"};
inline constexpr Command kLineStyle{"Line Style", "line-style", "Choose the style of new shapes"};
inline constexpr Command kZoomIn{"Zoom In", "zoom-in", "Show the symbol larger"};
inline constexpr Command kZoomToFit{"Zoom to Fit", "zoom-fit", "Show the whole symbol"};
inline constexpr Command kZoomOut{"Zoom Out", "zoom-back", "Show the symbol smaller"};
inline constexpr Command kAnchorPoints{"Anchor Points", "anchors",
                                       "Mark the points that items hang on"};
inline constexpr Command kPinTable{"Pin Table", "pin-table",
                                   "List the pins and their netlist order"};

}  // namespace vorna::cmd::symbol
