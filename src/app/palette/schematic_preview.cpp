#include "app/palette/schematic_preview.h"

#include <QPainter>
#include <algorithm>

#include "platform/qt_text.h"

namespace vorna {
namespace {

using Element = SchematicPreview::Element;
using Kind = Element::Kind;
using enum SchematicColor;

constexpr int kGridStep = PalettePreview::kWidth / 20;
constexpr int kLargestFont = 14;
constexpr double kReach = 3;

/// What a click can hit, the first that is under the pointer winning.
constexpr struct {
    SchematicColor color;
    const char* subject;
} kTargets[] = {
    {Junction, "Junction"},
    {UnconnectedPin, "Unconnected Pin"},
    {Wire, "Wire"},
    {ComponentBody, "Component Body"},
    {GraphicFlag, "Graphic Flag"},
    {ComponentText, "Component Text"},
    {ComponentFill, "Component Fill-in"},
    {FlagText, "Text Flag"},
    {DirectiveText, "SPICE Directive"},
    {CommentText, "Comment Text"},
    {Highlight, "Highlight"},
};

/// Collects elements that are given in grid steps.
class Sketch {
public:
    Sketch(const QFont& font, const ProfileSettings& settings)
        : metrics_(font), settings_(settings) {}

    void Lines(SchematicColor color, const QList<QPointF>& points, Kind kind = Kind::Lines) {
        QPainterPath path;
        path.addPolygon(QTransform::fromScale(kGridStep, kGridStep).map(QPolygonF(points)));
        elements_.push_back({color, kind, path});
    }

    void Mark(SchematicColor color, QPointF center, Kind kind) {
        constexpr QPointF kHalf(4, 4);
        QPainterPath path;
        path.addRect({center * kGridStep - kHalf, center * kGridStep + kHalf});
        elements_.push_back({color, kind, path});
    }

    void Text(SchematicColor color, QPointF center, std::string_view latin1) {
        const QString text = ToQString(StripGreekMu(latin1, settings_));
        QRectF box(0, 0, metrics_.horizontalAdvance(text), metrics_.height());
        box.moveCenter(center * kGridStep);
        QPainterPath path;
        path.addRect(box);
        elements_.push_back({color, Kind::Text, path, text});
    }

    void Ground(QPointF at) {
        Lines(GraphicFlag, {at + QPointF(-0.6, 0), at + QPointF(0.6, 0), at + QPointF(0, 0.6),
                            at + QPointF(-0.6, 0)});
    }

    std::vector<Element> Finish() { return std::move(elements_); }

private:
    QFontMetricsF metrics_;
    const ProfileSettings& settings_;
    std::vector<Element> elements_;
};

void SketchRegulator(Sketch& sketch) {
    const QList<QPointF> outline = {{6, 2}, {11, 2}, {11, 8}, {6, 8}, {6, 2}};
    sketch.Lines(ComponentFill, outline, Kind::Area);
    sketch.Lines(ComponentBody, outline);
    sketch.Text(ComponentText, {8.5, 1.5}, "U1");
    sketch.Text(ComponentText, {6.8, 3}, "Vin");
    sketch.Text(ComponentText, {6.9, 5}, "Run");
    sketch.Text(ComponentText, {7.1, 7}, "Sync");
    sketch.Text(ComponentText, {10.3, 3}, "Vc");
    sketch.Text(ComponentText, {9, 7.4}, "Gnd");
    sketch.Mark(UnconnectedPin, {6, 5}, Kind::Lines);
    sketch.Mark(UnconnectedPin, {6, 7}, Kind::Lines);
    sketch.Lines(Wire, {{9, 8}, {9, 9}});
    sketch.Ground({9, 9});
    sketch.Lines(Highlight, {{6, 3}, {3, 3}, {3, 2}});
    sketch.Text(Highlight, {3, 1.5}, "IN");
}

void SketchCompensation(Sketch& sketch) {
    sketch.Lines(Wire, {{11, 3}, {17, 3}});
    sketch.Lines(Wire, {{14, 3}, {14, 5}});
    sketch.Mark(Junction, {14, 3}, Kind::Area);
    sketch.Text(FlagText, {17.7, 3}, "VC");
    sketch.Lines(ComponentBody, {{14, 5}, {14, 5.8}, {13.3, 5.8}, {14.7, 5.8}});
    sketch.Lines(ComponentBody, {{14, 7}, {14, 6.2}, {13.3, 6.2}, {14.7, 6.2}});
    sketch.Text(ComponentText, {15.5, 5.4}, "C1");
    sketch.Text(ComponentText, {15.5, 6.6}, ".1\xB5");
    sketch.Lines(Wire, {{14, 7}, {14, 9}});
    sketch.Ground({14, 9});
}

bool Covers(const Element& element, QPoint point) {
    if (element.kind == Kind::Lines && IsNearPath(point, element.path, kReach)) return true;
    const bool insideCounts = element.kind != Kind::Lines || element.color == UnconnectedPin;
    return insideCounts && element.path.contains(point);
}

bool IsOnGridPoint(QPoint point) {
    const QPoint nearest = point / kGridStep * kGridStep;
    return (point - nearest).manhattanLength() <= kReach;
}

}  // namespace

SchematicPreview::SchematicPreview(const SchematicColorTable& colors,
                                   const ProfileSettings& settings)
    : colors_(colors) {
    const DraftingSettings& drafting = settings.drafting;
    QFont font(drafting.sansSerifFont ? "Arial" : "Courier New");
    font.setStyleHint(drafting.sansSerifFont ? QFont::SansSerif : QFont::TypeWriter);
    font.setPixelSize(std::clamp(drafting.fontSize, 1, kLargestFont));
    font.setBold(drafting.boldFont);
    setFont(font);

    Sketch sketch(font, settings);
    SketchRegulator(sketch);
    SketchCompensation(sketch);
    sketch.Text(DirectiveText, {3.5, 10.5}, ".tran 10m");
    sketch.Text(CommentText, {15.5, 10.5}, "Comment Text");
    elements_ = sketch.Finish();
}

PalettePreview::Hit SchematicPreview::HitTest(QPoint point) const {
    for (const auto& target : kTargets) {
        const auto isHit = [&](const Element& element) {
            return element.color == target.color && Covers(element, point);
        };
        if (std::ranges::any_of(elements_, isHit)) return {target.color, target.subject};
    }
    return {IsOnGridPoint(point) ? Grid : Background, "Background"};
}

void SchematicPreview::Draw(QPainter& painter) const {
    painter.fillRect(rect(), ToQColor(colors_[Background]));
    painter.setPen(ToQColor(colors_[Grid]));
    for (int y = kGridStep; y < kHeight; y += kGridStep) {
        for (int x = kGridStep; x < kWidth; x += kGridStep) painter.drawPoint(x, y);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    for (const Element& element : elements_) {
        const QColor color = ToQColor(colors_[element.color]);
        painter.setPen(QPen(color, 2));
        switch (element.kind) {
            case Kind::Lines: painter.drawPath(element.path); break;
            case Kind::Area: painter.fillPath(element.path, color); break;
            case Kind::Text:
                painter.drawText(element.path.boundingRect(), Qt::AlignCenter | Qt::TextDontClip,
                                 element.text);
                break;
        }
    }
}

}  // namespace vorna
