/// The rules by which wires are drawn, and by which they keep their connections in a drag.
#pragma once

#include "schematic/model/records/sheet.h"

namespace vorna {

/// Where the wire from `start` toward `end` stops when it must be horizontal or vertical.
Point MakeSegmentOrthogonal(Point start, Point end);

/// True when one wire ends at the point and nothing else is there.
bool IsFreeWireEnd(const Sheet& sheet, Point point);

/// Marks the ends of the wires that touch marked records, and the labels and junctions that these
/// wires take along.
void MarkFollowingWires(Sheet& sheet);

/// Adds a wire without length, one end of which follows, wherever a marked pin or label touches an
/// unmarked one directly.
void AddDragWires(Sheet& sheet);

/// Adds two halves whose ends follow at `point`, to replace the wire when they are put down.
void CutWireForDrag(Sheet& sheet, Wire& wire, Point point);

/// The directions in which the wires run that have an end following a drag.
struct StretchDirections {
    bool horizontal = false;
    bool vertical = false;

    /// The point nearest to `cursor` that bends none of the wires, if they all run one way.
    Point Constrain(Point anchor, Point cursor) const;
};

StretchDirections FindStretchDirections(const Sheet& sheet);

}  // namespace vorna
