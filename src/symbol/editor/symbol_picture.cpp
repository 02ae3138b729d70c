/*
 * Draws a symbol in two passes that split its items by their edit marks: those at rest in their
 * normal pens, and the marked or stretching ones in the feedback pen where a drop would put them.
 * Both passes work on copies whose attribute values are replaced by the texts that the windows
 * show, so the edited symbol is not written to. The same substitution feeds the box from which the
 * view's scale and offset are worked out. Code that sets device pens directly saves and restores
 * the device, so the sheet painter's pen outlasts a mark drawn between two items.
 */
#include "symbol/editor/symbol_picture.h"

#include <QPainter>
#include <cmath>

#include "platform/qt_text.h"
#include "schematic/drawing/symbol_drawing.h"
#include "schematic/model/layout/bounds.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr double kFilledFraction = 0.85;
// Half the side of the least box: a symbol without items still gives 160 by 160 units, so
// FitSymbol gets no zero width or height to divide by.
constexpr int kLeastHalfSize = 80;
const QColor kRestingMark(255, 0, 0);
const QColor kCarriedMark(0, 0, 0);

// A shape with one end being stretched counts as chosen although it is not marked itself, and so
// does a new shape, which has only following points. Both passes must use the same test for
// shapes, or one would be drawn twice or not at all.
bool IsChosen(const EditMarks& marks) {
    return marks.marked || marks.AnyPointFollows();
}

/// The symbol with each attribute showing what its window shows while it is edited.
SymbolDef WithWindowTexts(const SymbolDef& symbol) {
    // The texts are read from the untouched symbol while the copy is overwritten, so no text is
    // built from a value already replaced.
    SymbolDef shown = symbol;
    for (Attribute& attribute : shown.attributes) {
        attribute.value = AttributeWindowText(symbol, attribute.id);
    }
    return shown;
}

// Expects an attribute that comes from WithWindowTexts, which gives each one a value to
// dereference.
void DrawWindowText(SheetPainter& painter, const Attribute& attribute) {
    painter.DrawJustifiedText(attribute.window.position, *attribute.value,
                              attribute.window.justification);
}

void DrawPin(SheetPainter& painter, QPainter& device, const SymbolPin& pin) {
    painter.UsePen(SchematicColor::UnconnectedPin);
    painter.DrawRectangle(Box::Spanning(pin.position - Point{4, 4}, pin.position + Point{4, 4}));
    // The white centre dot bypasses the sheet painter's colours, so it is left out in monochrome.
    if (!painter.IsMonochrome()) {
        device.save();
        device.setPen(QPen(Qt::white, 1));
        device.drawPoint(painter.ToDevice(pin.position));
        device.restore();
    }
    DrawPinLabel(painter, pin);
}

void DrawGridDots(SheetPainter& painter, QPainter& device) {
    const Box& area = painter.DeviceArea();
    if (area.IsEmpty()) return;
    const QColor color = ToQColor(painter.Model().settings.colors.schematic[SchematicColor::Grid]);
    device.save();
    device.setPen(QPen(color, 1));
    // Rounds down for negative values too, so the dots start at or before the edge of the area.
    // With a grid of 16, -20 would start at -32, where integer division would give -16.
    const auto first = [](int value) {
        return static_cast<int>(std::floor(value / double(kPartGrid))) * kPartGrid;
    };
    for (int x = first(area.x1); x <= area.x2 + kPartGrid; x += kPartGrid) {
        for (int y = first(area.y1); y <= area.y2 + kPartGrid; y += kPartGrid) {
            device.drawPoint(painter.ToDevice(Point{x, y}));
        }
    }
    device.restore();
}

template <class Shape>
void MarkPoints(SheetPainter& painter, QPainter& device, const Shape& shape, const QColor& color) {
    DrawAnchorMark(painter, device, shape.p1, color);
    DrawAnchorMark(painter, device, shape.p2, color);
}

}  // namespace

// Items not yet put down are left out, so a new shape or copy does not change the fit before it is
// dropped. The instance only points at `shown`, which has to live until the bounds are computed.
Box SymbolFittingBox(const SymbolDef& symbol, const ProfileSettings& settings) {
    const SymbolDef shown = WithWindowTexts(SettledCopy(symbol));
    SymbolInstance instance;
    instance.symbol = &shown;
    instance.attributes = shown.attributes;
    ComputeInstanceBounds(instance, settings, ArcBounds::WholeEllipse);
    Box box = instance.bounds;
    box.Extend(Box{-kLeastHalfSize, -kLeastHalfSize, kLeastHalfSize, kLeastHalfSize});
    return box;
}

// The tighter axis sets the scale for both, which keeps the proportions: a 160 by 160 box in an
// 800 by 600 frame at zoom 1 gives min(4.25, 3.1875) = 3.1875. The offset then brings the centre
// of the box to the centre of the area, which is (1200, 900) for that frame placed at the origin
// with an `areaFactor` of 3.
ViewTransform FitSymbol(const Box& box, const QRectF& frame, double zoom, int areaFactor) {
    const double scale = std::min(frame.width() * zoom * kFilledFraction / box.Width(),
                                  frame.height() * zoom * kFilledFraction / box.Height());
    const QPointF centre = (frame.topLeft() + frame.bottomRight()) * areaFactor * 0.5;
    return {scale, centre - CentreOf(box) * scale};
}

// The corners are converted, not the radius, so the circle spans 4 sheet units and grows with the
// zoom while its line stays 2 wide. normalized() keeps the rectangle valid if the view swaps the
// corners.
void DrawAnchorMark(SheetPainter& painter, QPainter& device, Point point, const QColor& color) {
    const QPoint a = painter.ToDevice(point - Point{2, 2});
    const QPoint b = painter.ToDevice(point + Point{2, 2});
    device.save();
    device.setPen(QPen(color, 2));
    device.setBrush(Qt::NoBrush);
    device.drawEllipse(QRect(a, b).normalized());
    device.restore();
}

// The order of the calls is the stacking order. Rectangles come first so that their fill cannot
// cover the other items, the grid follows the shapes so that its dots show on filled areas, and
// the pins come last, on top.
void DrawSymbolItems(SheetPainter& painter, QPainter& device, const SymbolDef& symbol,
                     const SymbolPictureOptions& options) {
    const SymbolDef shown = WithWindowTexts(symbol);
    const auto mark = [&](Point point) {
        if (options.showAnchors) DrawAnchorMark(painter, device, point, kRestingMark);
    };
    Graphics atRest;
    atRest.rectangles = shown.rectangles;
    std::erase_if(atRest.rectangles, [](const GraphicShape& s) { return IsChosen(s.marks); });
    DrawShapes(painter, atRest, {.fillRectangles = options.fillRectangles});
    for (const GraphicShape& rectangle : atRest.rectangles) {
        if (options.showAnchors) MarkPoints(painter, device, rectangle, kRestingMark);
    }
    for (const Attribute& attribute : shown.attributes) {
        if (!attribute.window.IsVisible() || IsChosen(attribute.window.marks)) continue;
        painter.UsePen(SchematicColor::ComponentText, LineWeight::Thin);
        DrawWindowText(painter, attribute);
        mark(attribute.window.position);
    }
    Graphics rest;
    // The list is taken by value, so `shown` keeps its items.
    const auto keep = [](auto list) {
        std::erase_if(list, [](const auto& item) { return IsChosen(item.marks); });
        return list;
    };
    rest.lines = keep(shown.lines);
    rest.circles = keep(shown.circles);
    rest.arcs = keep(shown.arcs);
    DrawShapes(painter, rest);
    if (options.showAnchors) {
        for (const auto* list : {&rest.lines, &rest.circles}) {
            for (const GraphicShape& shape : *list)
                MarkPoints(painter, device, shape, kRestingMark);
        }
        for (const GraphicArc& arc : rest.arcs) {
            for (const Point point : {arc.p1, arc.p2, arc.p3, arc.p4}) mark(point);
        }
    }
    for (const SchematicText& text : shown.texts) {
        if (text.marks.marked) continue;
        DrawSymbolText(painter, text, {}, AnchorMark::No);
        mark(text.position);
    }
    if (options.showGrid) DrawGridDots(painter, device);
    for (const SymbolPin& pin : shown.pins) {
        if (!pin.marks.marked) DrawPin(painter, device, pin);
    }
}

void DrawOriginMark(SheetPainter& painter, QPainter& device) {
    const QPoint origin = painter.ToDevice(Point{0, 0});
    // The length of 8 sheet units on the device, measured along x and used for both axes. At a
    // scale of 3 the arms of the cross reach 24 from the origin and the circle has a radius of 12.
    const int d = painter.ToDevice(Point{8, 0}).x() - origin.x();
    device.save();
    device.setPen(QPen(Qt::black, 1, Qt::DotLine));
    device.setBrush(Qt::NoBrush);
    device.drawLine(origin - QPoint(d, 0), origin + QPoint(d, 0));
    device.drawLine(origin - QPoint(0, d), origin + QPoint(0, d));
    device.drawEllipse(QRect(origin - QPoint(d / 2, d / 2), origin + QPoint(d / 2, d / 2)));
    device.restore();
}

void DrawCarriedItems(SheetPainter& painter, QPainter& device, const SymbolDef& symbol,
                      const Carrying& carrying, Point drop) {
    // The positions in the picture are already turned and moved, so nothing below applies
    // `carrying` again. The picture also holds the items at rest, which is why each loop filters
    // by the marks.
    const SymbolDef picture = WithWindowTexts(CarriedPicture(symbol, carrying, drop));
    const auto mark = [&](Point point) { DrawAnchorMark(painter, device, point, kCarriedMark); };
    // The pen is chosen again for each item, because shapes bring their own line style while pins,
    // texts and windows are solid.
    const auto feedback = [&](LineStyle style = LineStyle::Solid) {
        painter.UseFeedbackPen(style);
    };
    for (const GraphicShape& rectangle : picture.rectangles) {
        if (!IsChosen(rectangle.marks)) continue;
        feedback(rectangle.lineStyle);
        painter.DrawRectangle(Box::Spanning(rectangle.p1, rectangle.p2));
        MarkPoints(painter, device, rectangle, kCarriedMark);
    }
    for (const SymbolPin& pin : picture.pins) {
        if (!pin.marks.marked) continue;
        feedback();
        painter.DrawRectangle(
            Box::Spanning(pin.position - Point{4, 4}, pin.position + Point{4, 4}));
        if (IsPlaced(pin.justification)) {
            painter.DrawJustifiedText(
                OffsetByJustification(pin.position, pin.labelOffset, pin.justification), pin.name,
                pin.justification);
        }
        mark(pin.position);
    }
    for (const SchematicText& text : picture.texts) {
        if (!text.marks.marked) continue;
        feedback();
        if (text.text == "QJ") {
            painter.DrawLogoMark(text.position);
        } else {
            painter.DrawJustifiedText(text.position, text.text, text.justification);
        }
        mark(text.position);
    }
    for (const Attribute& attribute : picture.attributes) {
        if (!attribute.window.marks.marked || !attribute.window.IsVisible()) continue;
        feedback();
        DrawWindowText(painter, attribute);
        DrawAnchorMark(painter, device, attribute.window.position, kRestingMark);
        mark(attribute.window.position);
    }
    for (const auto* list : {&picture.lines, &picture.circles}) {
        for (const GraphicShape& shape : *list) {
            if (!IsChosen(shape.marks)) continue;
            feedback(shape.lineStyle);
            // Both lists have the same element type, so the address of the list is what tells a
            // line from a circle.
            if (list == &picture.lines) {
                painter.DrawSegment(shape.p1, shape.p2);
            } else {
                painter.DrawEllipse(Box::Spanning(shape.p1, shape.p2));
            }
            MarkPoints(painter, device, shape, kCarriedMark);
        }
    }
    for (const GraphicArc& arc : picture.arcs) {
        if (!IsChosen(arc.marks)) continue;
        feedback(arc.lineStyle);
        painter.DrawArc(arc);  // A mirrored arc has had its ends exchanged already.
        for (const Point point : {arc.p1, arc.p2, arc.p3, arc.p4}) mark(point);
    }
}

}  // namespace vorna
