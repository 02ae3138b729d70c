/*
 * Turns a rectangle or a click into edit marks on the sheet's records, and tells what kind of
 * content was marked. MarkItemsInRect first marks what the area encloses; only if that yields
 * nothing does it take what the hit tester finds at the centre. For a drag it then marks the wires
 * that must follow, which relies on the earlier marks being in place. The remaining functions read
 * the finished marks or the content: whether there are any, whether they are few enough to carry,
 * and the grid step for moving them.
 */
#include "schematic/editor/editing/marking.h"

#include "base/overloaded.h"
#include "schematic/drawing/view_transform.h"
#include "schematic/editor/editing/record_points.h"
#include "schematic/editor/editing/wiring.h"
#include "schematic/model/layout/distances.h"

namespace vorna {
namespace {

// Applies to whole records of each kind but wires, and to stretched records of every kind, wires
// included.
constexpr std::ptrdiff_t kMostRecordsOfAKind = 511;
constexpr std::ptrdiff_t kMostWholeWires = 1535;

class Marker {
public:
    Marker(const HitTester& hits, const MarkingRequest& request)
        : hits_(hits), sheet_(hits.GetSheet()), request_(request) {}

    // All three calls run before the test, so that one kind being found does not keep the others
    // from being marked. Junctions come after it: alone they make no selection, and the click at
    // the centre still gets its turn.
    std::optional<SelectionContent> MarkEnclosed() {
        const bool parts = MarkEnclosedParts();
        const bool texts = MarkEnclosedTexts();
        const bool shapes = MarkEnclosedShapes();
        if (!parts && !texts && !shapes) return std::nullopt;
        MarkByPoints(sheet_.junctions, false);
        if (parts) return SelectionContent::Parts;
        if (!texts) return SelectionContent::Shapes;
        return shapes ? SelectionContent::TextsAndShapes : SelectionContent::Texts;
    }

    std::optional<SelectionContent> MarkAt(Point point) {
        const std::optional<SheetHit> hit = hits_.ObjectOrTextAt(point);
        const auto content = hit ? std::optional(MarkHit(*hit)) : std::nullopt;
        if (content == SelectionContent::AttributeWindow) return content;
        // MarkShapesAt stands first in the condition so that shapes under the point are marked
        // even when the hit already gave a content. That content then wins over Shapes.
        return MarkShapesAt(point) && !content ? SelectionContent::Shapes : content;
    }

private:
    bool IsDrag() const { return request_.operation == EditOperation::Drag; }

    bool Encloses(const Box& box) const {
        return !box.IsEmpty() && request_.area.Contains({box.x1, box.y1}) &&
               request_.area.Contains({box.x2, box.y2});
    }

    /// Marks the records whose points are all enclosed and, when they stretch, the enclosed points
    /// of the others.
    bool MarkByPoints(auto& records, bool stretch) {
        bool any = false;
        for (auto& record : records) {
            EditMarks& marks = record.marks;
            // Starts as marked, and a single point outside the area clears it.
            marks.marked = true;
            ForEachPoint(record, [&](std::size_t index, Point point) {
                marks.pointFollows[index] = request_.area.Contains(point);
                marks.marked &= marks.pointFollows[index];
            });
            // Single points matter only for a record that stretches. A wire with p1 inside and p2
            // outside keeps pointFollows[0] in a drag; in a move it ends with no marks and does
            // not count.
            if (marks.marked || !stretch) marks.pointFollows = {};
            any |= marks != EditMarks{};
        }
        return any;
    }

    bool MarkEnclosedParts() {
        bool any = false;
        for (SymbolInstance& instance : sheet_.instances) {
            // The bounds of a hidden title block may well be enclosed, hence the second test.
            instance.marks.marked = Encloses(instance.bounds) && hits_.IsShown(instance);
            any |= instance.marks.marked;
        }
        any |= MarkByPoints(sheet_.flags, false);
        any |= MarkByPoints(sheet_.wires, IsDrag());
        any |= MarkByPoints(sheet_.busTaps, false);
        return any;
    }

    bool MarkEnclosedTexts() {
        bool any = false;
        for (SchematicText& text : sheet_.texts) {
            Box box;
            // The lines are joined into one box, so a text with one line sticking out of the area
            // stays unmarked.
            for (const Box& line : hits_.TextLineBoxes(text)) box.Extend(line);
            text.marks.marked = Encloses(box);
            any |= text.marks.marked;
        }
        return any;
    }

    bool MarkEnclosedShapes() {
        bool any = MarkByPoints(sheet_.arcs, IsDrag());
        for (auto* shapes : {&sheet_.lines, &sheet_.rectangles, &sheet_.circles}) {
            any |= MarkByPoints(*shapes, IsDrag());
        }
        return any;
    }

    // Marks up to one shape of each kind, so a line and a circle that both pass near the point are
    // both taken.
    bool MarkShapesAt(Point point) {
        bool any = false;
        const auto mark = [&any](auto* shape) {
            if (shape) any = shape->marks.marked = true;
        };
        mark(hits_.NearestLine(point));
        mark(hits_.NearestArc(point));
        mark(hits_.NearestCircle(point));
        mark(hits_.NearestRectangleEdge(point));
        return any;
    }

    static SelectionContent MarkPart(EditMarks& marks) {
        marks.marked = true;
        return SelectionContent::Parts;
    }

    SelectionContent MarkHit(const SheetHit& hit) {
        return std::visit(Overloaded{
                              [](FlagHit found) { return MarkPart(found.flag->marks); },
                              [](BusTapHit found) { return MarkPart(found.tap->marks); },
                              [](PinHit found) { return MarkPart(found.instance->marks); },
                              [](InstanceHit found) { return MarkPart(found.instance->marks); },
                              [this](WireHit found) { return MarkWire(*found.wire); },
                              [this](WindowHit found) { return MarkWindow(found); },
                              [](TextHit found) {
                                  found.text->marks.marked = true;
                                  return SelectionContent::Texts;
                              },
                          },
                          hit);
    }

    SelectionContent MarkWire(Wire& wire) {
        // A wire from (0,0) to (32,48) is slanted; one from (0,0) to (0,48) is not, and is marked
        // whole.
        const bool slanted = wire.p1.x != wire.p2.x && wire.p1.y != wire.p2.y;
        if (!IsDrag() || !slanted || !request_.cutPoint) return MarkPart(wire.marks);
        // The hit is not used after this call, since hits lapse when the sheet gains or loses a
        // record.
        CutWireForDrag(sheet_, wire, *request_.cutPoint);
        return SelectionContent::Parts;
    }

    SelectionContent MarkWindow(WindowHit hit) {
        // Delete and duplicate have no use for a window alone, so they act on the instance that
        // owns it.
        if (!IsDrag() && request_.operation != EditOperation::Move) {
            return MarkPart(hit.instance->marks);
        }
        // The owner is marked along with its window. The content returned is what tells the
        // callers that the window was picked and not the part.
        hit.instance->marks = {.marked = true, .drawnNormally = true};
        hit.attribute->window.marks.marked = true;
        return SelectionContent::AttributeWindow;
    }

    // Both arguments are held by reference, so they must outlive the marker, which exists only
    // during MarkItemsInRect.
    const HitTester& hits_;
    Sheet& sheet_;
    const MarkingRequest& request_;
};

}  // namespace

std::optional<SelectionContent> MarkItemsInRect(const HitTester& hits,
                                                const MarkingRequest& request) {
    Marker marker(hits, request);
    std::optional<SelectionContent> content = marker.MarkEnclosed();
    if (!content) content = marker.MarkAt(Midpoint(request.area));
    // A picked attribute window is left out because its instance is marked too, and the wires on
    // that instance must not follow.
    if (request.operation == EditOperation::Drag && content &&
        content != SelectionContent::AttributeWindow) {
        MarkFollowingWires(hits.GetSheet());
    }
    return content;
}

bool AnyMarked(const Sheet& sheet) {
    bool any = false;
    ForEachItemList(sheet, [&any](const auto& records) {
        // Once one list has a marked record, the later lists are not scanned. A drag that only
        // stretches records gives false here.
        any = any || std::ranges::any_of(records, IsMarked);
    });
    return any;
}

bool CanBuildSelection(const Sheet& sheet) {
    const auto stretches = [](const auto& record) { return record.marks.AnyPointFollows(); };
    bool fits = true;
    ForEachItemList(sheet, [&]<class Record>(const std::vector<Record>& records) {
        const auto mostWhole = std::same_as<Record, Wire> ? kMostWholeWires : kMostRecordsOfAKind;
        // Whole and stretched records are counted apart: 1535 whole wires and 511 stretched ones
        // still fit together, but 1536 whole wires do not.
        fits = fits && std::ranges::count_if(records, IsMarked) <= mostWhole &&
               std::ranges::count_if(records, stretches) <= kMostRecordsOfAKind;
    });
    return fits;
}

int CarryGridStep(SelectionContent content, bool fine) {
    switch (content) {
        case SelectionContent::Shapes: return fine ? 1 : kPartGrid;
        case SelectionContent::Texts: return kTextGrid;
        // Texts cannot go finer than their own grid, so they hold back the shapes that are carried
        // with them.
        case SelectionContent::TextsAndShapes: return fine ? kTextGrid : kPartGrid;
        case SelectionContent::AttributeWindow: return 1;
        // Parts stay on their grid whatever `fine` says.
        case SelectionContent::Parts: break;
    }
    return kPartGrid;
}

}  // namespace vorna
