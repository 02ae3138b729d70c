/// The shapes and texts that sheets and symbols have in common, and the marks that editors put
/// on records.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "schematic/model/records/geometry.h"
#include "schematic/model/records/justification.h"

namespace vorna {

/// The state of a record during an edit. It belongs to the editors and is never saved.
struct EditMarks {
    bool marked = false;         ///< Chosen for the pending operation.
    bool inTransit = false;      ///< New and not yet put down; left out of undo snapshots.
    bool cutForDrag = false;     ///< A wire replaced by its two halves while they are dragged.
    bool drawnNormally = false;  ///< An instance of which only one attribute window is carried.
    std::array<bool, 4> pointFollows = {};  ///< Which of p1 to p4 follow a drag.

    bool AnyPointFollows() const { return pointFollows != std::array<bool, 4>{}; }

    friend bool operator==(const EditMarks&, const EditMarks&) = default;
};

/// The numbers are stored in files.
enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot };

constexpr LineStyle ClampLineStyle(int style) {
    return style >= 0 && style <= 4 ? static_cast<LineStyle>(style) : LineStyle::Solid;
}

/// A line by its ends, a rectangle by opposite corners, or an ellipse by the box around it.
struct GraphicShape {
    Point p1;
    Point p2;
    LineStyle lineStyle = LineStyle::Solid;
    EditMarks marks = {};
};

/// A part of the ellipse in the box p1, p2. It runs from the ray through p4 to the ray through p3
/// in the direction of increasing atan2(y, x), which is clockwise on the screen.
struct GraphicArc {
    Point p1;
    Point p2;
    Point p3;
    Point p4;
    LineStyle lineStyle = LineStyle::Solid;
    EditMarks marks = {};
};

/// A comment or a SPICE directive on a sheet, or a text drawn with a symbol.
struct SchematicText {
    Point position;
    Justification justification = Justification::Left;
    std::string text;  ///< Lines are separated by CR LF.
    bool isDirective = false;
    EditMarks marks = {};
};

/// The part of a sheet or symbol that is only drawn.
struct Graphics {
    std::vector<GraphicShape> lines;
    std::vector<GraphicShape> rectangles;
    std::vector<GraphicShape> circles;
    std::vector<GraphicArc> arcs;
    std::vector<SchematicText> texts;
};

}  // namespace vorna
