/// The geometric steps of normalisation, which bring wires, flags and bus taps into one form.
#pragma once

#include <vector>

#include "schematic/model/records/sheet.h"

namespace vorna {

/// True when the point lies on the segment and is neither of its ends.
bool IsPointOnSegment(Point point, Point end1, Point end2);

/// Every flag point, bus tap end, wire end and wireable pin, unsorted and with repeats.
std::vector<Point> CollectConnectionPoints(const Sheet& sheet);

/// Of several flags at one point the last stays.
void DropDuplicateFlags(Sheet& sheet);
void DropDuplicateBusTaps(Sheet& sheet);

/// Splits each wire wherever something touches its middle, and drops wires without length.
void SplitWiresAtConnectionPoints(Sheet& sheet);
void DropWiresOnBusTaps(Sheet& sheet);

/// Removes every copy of a wire that occurs more than once.
void DropDoubledWires(Sheet& sheet);
/// Turns each wire so that its lower or right end is first, sorts them and keeps one of each.
void OrientSortUniqueWires(Sheet& sheet);

/// Makes one wire of those that continue one another with nothing else where they meet. It takes
/// the place and direction of the earliest.
void JoinContinuingWires(Sheet& sheet);

/// Removes wires that run from one pin of a component straight to another of the same.
void DeleteWiresBetweenOwnPins(Sheet& sheet);

}  // namespace vorna
