/*
 * Paints the records of a sheet layer by layer, leaving out those that carry an edit mark and, for
 * instances and wires, those outside the visible area. SheetDrawing does the pass and sets the
 * painter's look before each record or group, so the drawing functions need not know about
 * highlighting. Those for texts, wires and bus taps are also open to other callers and draw in
 * whatever look the painter has.
 */
#include "schematic/drawing/sheet_drawing.h"

#include "base/text.h"
#include "schematic/drawing/flag_drawing.h"
#include "schematic/drawing/symbol_drawing.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/layout/text_metrics.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr int kBusTapHalfWidth = 4;
/// Bounds are estimated without a font, so they are trusted only to this many lines of text.
constexpr int kCullingMarginLines = 8;

bool IsWordSeparator(char character) {
    return std::string_view(" ={}(),;/\\*+-|&^<>\"").find(character) != kNotFound;
}

std::string FoldedForFind(std::string_view text) {
    // Folds the text and the search word alike, so "10u" finds a value written with the micro
    // sign, and the reverse.
    return ReplaceAll(ToLower(text), "\xB5", "u");
}

// Tries each occurrence in turn, overlapping ones too. For "r1" in "r10 r1" the match at 0 fails
// because "0" follows, and the one at 4 succeeds between a space and the end. The word must not be
// empty, since the character before its end is read.
bool HoldsWord(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != kNotFound; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        // A separator at the edge of the word itself also bounds it: "=5" is found in "x=5"
        // although "x" is no separator.
        const bool starts = at == 0 || IsWordSeparator(text[at - 1]) || IsWordSeparator(text[at]);
        const bool ends =
            end == text.size() || IsWordSeparator(text[end]) || IsWordSeparator(text[end - 1]);
        if (starts && ends) return true;
    }
    return false;
}

/// One pass over a sheet, from the bottom layer to the top one.
class SheetDrawing {
public:
    // Keeps references to its arguments, so it must not outlive the DrawSheet call. The culling
    // area is worked out once; a font size of 16 widens it by 128 units.
    SheetDrawing(SheetPainter& painter, const Sheet& sheet, const SheetDrawingOptions& options)
        : painter_(painter),
          sheet_(sheet),
          options_(options),
          area_(painter.DeviceArea().Grown(kCullingMarginLines * painter.Drafting().fontSize)) {}

    // The order is the stacking order: what comes later covers what came before. DrawWires ends in
    // the highlighted look, hence the reset before the junctions.
    void Draw() {
        DrawShapes(painter_, sheet_, {.skipEdited = true});
        DrawInstances();
        DrawFlags();
        DrawTexts();
        DrawWires();
        painter_.SetLook(Look::Normal);
        for (const ConnectionPoint& junction : sheet_.junctions) {
            if (IsAtRest(junction)) painter_.DrawJunction(junction.position);
        }
    }

private:
    static bool IsAtRest(const auto& record) { return record.marks == EditMarks{}; }

    bool IsInView(const Box& box) const {
        // An empty box says nothing about where the record lies, so the record is drawn. Boxes
        // that merely touch the area count as inside.
        return box.IsEmpty() || (box.x1 <= area_.x2 && box.x2 >= area_.x1 && box.y1 <= area_.y2 &&
                                 box.y2 >= area_.y1);
    }

    bool IsHighlightedNet(const std::string& net) const {
        return options_.isHighlightedNet && options_.isHighlightedNet(net);
    }

    void Highlight(bool highlighted) {
        painter_.SetLook(highlighted ? Look::Highlighted : Look::Normal);
    }

    void DrawInstances() {
        for (const SymbolInstance& instance : sheet_.instances) {
            // An instance under edit may ask to be drawn here all the same; the other kinds of
            // record have no such exception.
            if (!IsAtRest(instance) && !instance.marks.drawnNormally) continue;
            if (!IsInView(instance.bounds)) continue;
            if (!painter_.Drafting().showTitleBlocks && IsPinlessMaster(instance)) continue;
            // The look stays until it is set again, so it is set for each instance, whether
            // highlighted or not.
            Highlight(InstanceMatchesFind(instance, options_.findText));
            DrawSymbolInstance(painter_, instance, {.showRunMarks = options_.showRunMarks});
        }
    }

    void DrawFlags() {
        for (const NetFlag& flag : sheet_.flags) {
            if (!IsAtRest(flag)) continue;
            // Without the check for an empty search text, a flag with an empty name would count as
            // found.
            const bool found =
                !options_.findText.empty() && EqualsNoCase(flag.name, options_.findText);
            Highlight(found || IsHighlightedNet(flag.name));
            DrawFlag(painter_, flag);
        }
    }

    void DrawTexts() {
        // Two passes put comments on top of directives, whatever their order in the sheet.
        for (const bool directives : {true, false}) {
            for (const SchematicText& text : sheet_.texts) {
                if (text.isDirective != directives || !IsAtRest(text)) continue;
                Highlight(ContainsNoCase(text.text, options_.findText));
                DrawSheetText(painter_, text);
            }
        }
    }

    void DrawWires() {
        Highlight(false);
        // Buses come after plain wires and taps and so cover their ends. Wires of highlighted nets
        // are then drawn a second time, so that no ordinary wire or bus crosses over them.
        DrawWiresIf([](const Wire& wire) { return !wire.isBus; });
        for (const BusTap& tap : sheet_.busTaps) {
            if (IsAtRest(tap)) DrawBusTap(painter_, tap);
        }
        DrawWiresIf([](const Wire& wire) { return wire.isBus; });
        Highlight(true);
        DrawWiresIf([this](const Wire& wire) { return IsHighlightedNet(wire.net); });
    }

    void DrawWiresIf(auto chosen) {
        for (const Wire& wire : sheet_.wires) {
            if (IsAtRest(wire) && IsInView(Box::Spanning(wire.p1, wire.p2)) && chosen(wire)) {
                DrawWire(painter_, wire);
            }
        }
    }

    SheetPainter& painter_;
    const Sheet& sheet_;
    const SheetDrawingOptions& options_;
    const Box area_;
};

}  // namespace

void DrawSheet(SheetPainter& painter, const Sheet& sheet, const SheetDrawingOptions& options) {
    SheetDrawing(painter, sheet, options).Draw();
}

void DrawSheetText(SheetPainter& painter, const SchematicText& text) {
    if (text.text.empty() || !IsVisible(text.justification)) return;
    const int fontSize = painter.Drafting().fontSize;
    painter.UsePen(text.isDirective ? SchematicColor::DirectiveText : SchematicColor::CommentText,
                   LineWeight::Thin);
    if (painter.Drafting().markTextAnchors) {
        // A small circle around the anchor, with a radius of 2 at font size 16.
        painter.DrawEllipse(Box::Spanning(text.position, text.position).Grown(fontSize / 8));
    }
    // The lines are drawn one by one, and the step between them depends on the justification,
    // since vertical text advances sideways.
    Point anchor = FirstLineAnchor(text, fontSize);
    for (const std::string_view line : SchematicTextLines(text.text)) {
        painter.DrawJustifiedText(anchor, line, text.justification);
        anchor += LineAdvance(text.justification, fontSize);
    }
}

void DrawWire(SheetPainter& painter, const Wire& wire) {
    painter.UsePen(SchematicColor::Wire, wire.isBus ? LineWeight::Bus : LineWeight::Normal);
    painter.DrawSegment(wire.p1, wire.p2);
}

void DrawBusTap(SheetPainter& painter, const BusTap& tap) {
    // The base of the tap lies across its direction, through p1. A tap from (0, 0) to (16, 0)
    // gives a wedge from (0, -4) over (16, 0) to (0, 4), whose base is then drawn again in bus
    // weight. A tap that is not horizontal is treated as vertical.
    const Point across =
        tap.p1.y == tap.p2.y ? Point{0, kBusTapHalfWidth} : Point{kBusTapHalfWidth, 0};
    painter.UsePen(SchematicColor::Wire);
    painter.DrawPolyline({tap.p1 - across, tap.p2, tap.p1 + across});
    painter.UsePen(SchematicColor::Wire, LineWeight::Bus);
    painter.DrawSegment(tap.p1 - across, tap.p1 + across);
}

bool InstanceMatchesFind(const SymbolInstance& instance, std::string_view text) {
    // An empty search must match nothing, and HoldsWord cannot take an empty word.
    if (text.empty()) return false;
    const std::string word = FoldedForFind(text);
    return std::ranges::any_of(instance.attributes, [&](const Attribute& attribute) {
        return attribute.value && HoldsWord(FoldedForFind(*attribute.value), word);
    });
}

}  // namespace vorna
