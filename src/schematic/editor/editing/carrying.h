/// Copying and moving the marked records of a sheet.
#pragma once

#include "schematic/model/records/sheet.h"

namespace vorna {

/// A turn about a centre, followed by a shift.
struct Displacement {
    Point centre;
    Orientation turn = Orientation::R0;
    Point shift = {};

    bool IsIdentity() const { return turn == Orientation::R0 && shift == Point{}; }
    Point MoveCarriedPoint(Point point) const {
        return centre + OrientPoint(point - centre, turn) + shift;
    }
};

/// A sheet of copies of the records that move, as a whole or by some of their points. They keep
/// their marks; a label counts as connected only to what is in the copy.
Sheet CarriedRecords(const Sheet& sheet);

/// Appends the marked records of `source` as new ones, marked and in transit. Components get the
/// first free names.
void AppendCopies(Sheet& sheet, Sheet source);

/// Moves the marked records, the points that follow them, and a marked attribute window.
void DisplaceCarried(Sheet& sheet, const Displacement& displacement);

/// Moves them for good: what was in transit becomes part of the sheet, and no marks remain.
void PutDownCarried(Sheet& sheet, const Displacement& displacement);

}  // namespace vorna
