/*
 * Turns sheet coordinates into Qt drawing calls for screen, printer and other media. The
 * constructor saves the painter's state and switches it to real device pixels, and the destructor
 * restores it, so the QPainter has to outlive this object and saves and restores in between must
 * balance. Callers choose a pen first and then draw; the colour depends on the medium, the look
 * and the role at the moment the pen is chosen. Lines, squares and marks are sized in multiples of
 * the thinnest line, which keeps them visible on dense devices.
 */
#include "schematic/drawing/sheet_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>
#include <numbers>

#include "base/numeric.h"
#include "platform/qt_geometry.h"
#include "platform/qt_text.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr int kBusWidth = 3;
constexpr int kMonochromeBusFactor = 5;
constexpr double kPrintedLinesPerInch = 120;
constexpr double kMinGridPixels = 10;
constexpr int kMaxGridSteps = 1000;
constexpr QColor kLogoColor(0x1f, 0x6f, 0xb5);

// Gives the thinnest line in device pixels: 5 on a 600 dpi printer, 2 on a screen with a pixel
// ratio of 2, and never less than 1.
int ThinnestLine(const QPaintDevice& device, Medium medium) {
    const double width = medium == Medium::Printer ? device.logicalDpiX() / kPrintedLinesPerInch
                                                   : device.devicePixelRatio();
    return std::max(RoundToInt(width), 1);
}

// Goes with the inverse painter scale set in the constructor: at a pixel ratio of 2, a scale of
// 1.5 becomes 3 and one painter unit becomes one real pixel.
ViewTransform InRealPixels(const ViewTransform& transform, const QPaintDevice& device) {
    const double ratio = device.devicePixelRatio();
    return {transform.scale * ratio, transform.offset * ratio};
}

/// Where the anchor lies in a text's own frame, as shares of its width and height.
QPointF AnchorShare(Justification justification) {
    using enum Justification;
    switch (justification) {
        case Right:
        case VRight: return {1, 0.5};
        case Top:
        case VTop: return {0.5, 0};
        case Center:
        case VCenter: return {0.5, 0.5};
        case None:
        case Bottom:
        case VBottom: return {0.5, 1};
        default: return {0, 0.5};
    }
}

/// Counter-clockwise on the screen, in Qt's sixteenths of a degree.
int ArcAngle(QPointF centre, Point point) {
    // The y difference is taken the other way round because y grows downwards; a point straight
    // above the centre gives 90 degrees, or 1440.
    const double radians = std::atan2(centre.y() - point.y, point.x - centre.x());
    return RoundToInt(radians / std::numbers::pi * 180 * 16);
}

}  // namespace

// Widens the grid in whole part-grid steps until its dots are at least 10 pixels apart. If one
// step covers 4 pixels, the quotient 2.5 is rounded up to 3 steps. The scale must be above zero;
// the upper limit bounds the step count at tiny scales.
int GridSpacing(double scale) {
    const int steps = RoundToInt(std::ceil(kMinGridPixels / (kPartGrid * scale)));
    return kPartGrid * std::clamp(steps, 1, kMaxGridSteps);
}

// font_ is built from transform_, so the class has to declare transform_ first. The painter's
// window is in logical pixels, which is why the area comes from the transform passed in and not
// from the enlarged one.
SheetPainter::SheetPainter(QPainter& painter, const ViewTransform& transform,
                           const ModelContext& model, Medium medium)
    : painter_(painter),
      model_(model),
      medium_(medium),
      monochrome_(medium != Medium::Screen && model.settings.monochromePrinting),
      dot_(ThinnestLine(*painter.device(), medium)),
      transform_(InRealPixels(transform, *painter.device())),
      font_(model.settings.drafting, transform_.scale),
      deviceArea_(transform.ToSheet(QRectF(painter.window()))) {
    const double ratio = painter.device()->devicePixelRatio();
    painter_.save();
    // Cancels Qt's own scaling by the pixel ratio, so that pen widths and positions can be chosen
    // in real pixels.
    painter_.scale(1 / ratio, 1 / ratio);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setBrush(Qt::NoBrush);
    painter_.setFont(font_.Font());
    UsePen(SchematicColor::ComponentBody);
}

SheetPainter::~SheetPainter() {
    painter_.restore();
}

const DraftingSettings& SheetPainter::Drafting() const {
    return model_.settings.drafting;
}

QColor SheetPainter::ColorOf(SchematicColor role) const {
    // The order sets the priority: monochrome output ignores both looks, and an outline ignores
    // the role.
    if (monochrome_) return Qt::black;
    if (IsOutline()) return FeedbackColor();
    if (look_ == Look::Highlighted) role = SchematicColor::Highlight;
    return ToQColor(model_.settings.colors.schematic[role]);
}

QColor SheetPainter::FeedbackColor() const {
    const Rgb background = model_.settings.colors.schematic[SchematicColor::Background];
    // Picks white or black, whichever stands out against the brightness of the background.
    return qGray(background.Hex()) < 128 ? Qt::white : Qt::black;
}

void SheetPainter::UsePen(SchematicColor role, LineWeight weight, LineStyle style) {
    int width = std::max(Drafting().penWidth, 1);
    if (weight == LineWeight::Bus) width = monochrome_ ? kMonochromeBusFactor * width : kBusWidth;
    // Comes after the bus width so as to override it. With a pen width of 2, a bus is 10 wide in
    // monochrome and 3 otherwise, but a thin or dashed line is always 1.
    if (weight == LineWeight::Thin || style != LineStyle::Solid) width = 1;
    SelectPen(ColorOf(role), width, style);
}

void SheetPainter::UseFeedbackPen(LineStyle style) {
    SelectPen(FeedbackColor(), 1, style);
}

void SheetPainter::SelectPen(const QColor& color, int width, LineStyle style) {
    width *= dot_;
    // Skips setting the same pen again. penOffset_ needs no update then, as it depends on the
    // width and the medium alone.
    if (pen_.style() == PenStyleOf(style) && pen_.width() == width && pen_.color() == color) return;
    // A square cap makes a line one pixel wide cover its end pixels too.
    pen_ = QPen(color, width, PenStyleOf(style), width == 1 ? Qt::SquareCap : Qt::RoundCap,
                Qt::RoundJoin);
    painter_.setPen(pen_);
    // On the screen a line of odd width is centred on the middle of a pixel, so antialiasing does
    // not smear it over two rows; an even one is centred on a pixel border.
    const double offset = medium_ == Medium::Screen && width % 2 == 1 ? 0.5 : 0;
    penOffset_ = {offset, offset};
}

QRectF SheetPainter::PenRectangle(const Box& box) const {
    return {PenPosition({box.x1, box.y1}), PenPosition({box.x2, box.y2})};
}

QRectF SheetPainter::ExactRectangle(Point origin, const QRectF& relative) const {
    return {PenPosition(origin) + relative.topLeft() * transform_.scale,
            relative.size() * transform_.scale};
}

void SheetPainter::DrawSegment(Point from, Point to) {
    painter_.drawLine(PenPosition(from), PenPosition(to));
}

void SheetPainter::DrawPolyline(std::initializer_list<Point> points) {
    // Up to eight points need no heap allocation. The line stays open unless the caller repeats
    // the first point.
    QVarLengthArray<QPointF, 8> positions;
    for (const Point point : points) positions.push_back(PenPosition(point));
    painter_.drawPolyline(positions.data(), static_cast<int>(positions.size()));
}

void SheetPainter::DrawRectangle(const Box& box) {
    painter_.drawRect(PenRectangle(box));
}

void SheetPainter::FillRectangle(const Box& box) {
    if (IsOutline()) return;
    const Rgb fill = model_.settings.colors.schematic[SchematicColor::ComponentFill];
    // A QRect made from two corners includes both, so the pixels under the right and bottom edges
    // are filled as well.
    painter_.fillRect(QRect(ToDevice({box.x1, box.y1}), ToDevice({box.x2, box.y2})),
                      monochrome_ ? Qt::white : ToQColor(fill));
}

void SheetPainter::DrawEllipse(const Box& box) {
    painter_.drawEllipse(PenRectangle(box));
}

void SheetPainter::DrawArc(const GraphicArc& arc, bool reverse) {
    constexpr int kFullTurn = 360 * 16;
    const Box box = Box::Spanning(arc.p1, arc.p2);
    const int start = ArcAngle(CentreOf(box), reverse ? arc.p4 : arc.p3);
    const int end = ArcAngle(CentreOf(box), reverse ? arc.p3 : arc.p4);
    // Qt takes a start and a span, with positive spans running counter-clockwise. From 90 degrees
    // to 0 the span is 0 - 1440 + 5760 = 4320, or 270 degrees; equal angles give the full ellipse.
    // Reversing swaps the ends and so draws the other part of it.
    painter_.drawArc(PenRectangle(box), start, end > start ? end - start : end - start + kFullTurn);
}

void SheetPainter::DrawSquareMark(Point centre, int halfSize) {
    // Rounded to whole pixels so that the square's sides are as sharp as the pen allows.
    const double reach = RoundToInt(halfSize * transform_.scale);
    const QPointF corner(reach, reach);
    painter_.drawRect(QRectF(PenPosition(centre) - corner, PenPosition(centre) + corner));
}

/// An even line has no middle pixel, so a square around one is made even too.
void SheetPainter::FillSquare(QPoint centre, int halfSize, const QColor& color) {
    // For a half size of 3 the side is 7 with a thinnest line of 1 pixel, and 6 with one of 2.
    const int side = 2 * halfSize + dot_ % 2;
    painter_.fillRect(QRect(centre - QPoint(halfSize, halfSize), QSize(side, side)), color);
}

void SheetPainter::DrawJunction(Point point) {
    const int halfSize = RoundToInt((Drafting().penWidth == 1 ? 4 : 6) * transform_.scale);
    // Keeps a junction visible when the sheet is zoomed far out; on a printer it needs at least 4
    // dots to either side.
    const int smallest = medium_ == Medium::Printer ? std::max(dot_, 4) : dot_;
    FillSquare(ToDevice(point), std::max(halfSize, smallest), ColorOf(SchematicColor::Junction));
}

void SheetPainter::DrawUnconnectedMark(Point point, bool alwaysSquare) {
    if (alwaysSquare || IsOutline() || Drafting().markUnconnectedPins) {
        UsePen(SchematicColor::UnconnectedPin);
        DrawSquareMark(point, Drafting().fontSize / 8);
    }
    // The white dot in the middle is drawn even without the square; with a thinnest line of 1 it
    // is a single pixel.
    if (!IsOutline()) FillSquare(ToDevice(point), dot_ / 2, Qt::white);
}

void SheetPainter::DrawJustifiedText(Point anchor, std::string_view text,
                                     Justification justification, AnchorMark mark) {
    if (text.empty()) return;
    const int markSize = Drafting().fontSize / 8;
    // In outline look the text's box stands in for its letters, drawn with the pen the caller
    // chose. The anchor mark then appears whatever the settings say.
    if (IsOutline()) {
        const Box box = font_.TextBox(anchor, justification, text);
        if (!box.IsEmpty()) DrawRectangle(box);
        if (mark == AnchorMark::Yes) DrawSquareMark(anchor, markSize);
        return;
    }
    if (mark == AnchorMark::Yes && Drafting().markTextAnchors) {
        DrawEllipse(Box::Spanning(anchor, anchor).Grown(markSize));
    }
    if (!IsVertical(justification)) return DrawAlignedText(ToDevice(anchor), text, justification);

    // Turning the painter about the anchor lets vertical text share the code for horizontal text,
    // with the anchor at the origin. The saved transform also holds the pixel ratio scale, so it
    // is put back whole and not reset.
    const QTransform upright = painter_.worldTransform();
    painter_.translate(ToDevice(anchor));
    painter_.rotate(-90);
    DrawAlignedText({}, text, justification);
    painter_.setWorldTransform(upright);
}

void SheetPainter::DrawAlignedText(QPoint anchor, std::string_view text,
                                   Justification justification) {
    const std::optional<std::string_view> overbarred = OverbarredText(text);
    const std::string_view shown = overbarred.value_or(text);
    // Measured without the leading "_", so that text with an overbar is aligned by the letters
    // that show.
    const QSizeF size(font_.Width(shown), font_.Height());
    const QPointF share = AnchorShare(justification);
    const QPoint topLeft =
        anchor - QPointF(share.x() * size.width(), share.y() * size.height()).toPoint();
    DrawDeviceText(topLeft, shown);
    if (overbarred) {
        // At a text height of 26 the bar is 2 pixels thick, or 3 in bold; the added 1 keeps it
        // visible in tiny text.
        const int thickness = static_cast<int>(size.height()) / (Drafting().boldFont ? 13 : 26) + 1;
        painter_.fillRect(QRect(topLeft, QSize(RoundToInt(size.width()), thickness)), pen_.color());
    }
}

void SheetPainter::DrawDeviceText(QPointF topLeft, std::string_view text) {
    // Qt places text by its baseline, so the ascent is added to the top; rounding puts the
    // baseline on a whole pixel.
    painter_.drawText(QPointF(topLeft.x(), std::round(topLeft.y() + font_.Ascent())),
                      ToQString(text));
}

/// A rounded square with one period of a wave cut across it.
void SheetPainter::DrawLogoMark(Point centre) {
    const QRectF tile = ExactRectangle(centre, {-16, -16, 32, 32});
    // One sheet unit in device pixels, by which corners, wave and stroke grow with the tile.
    const double unit = tile.width() / 32;
    QPainterPath shape;
    shape.addRoundedRect(tile, 6 * unit, 6 * unit);
    QPainterPath wave(tile.center() - QPointF(11, 0) * unit);
    wave.cubicTo(tile.center() + QPointF(-2, -30) * unit, tile.center() + QPointF(2, 30) * unit,
                 tile.center() + QPointF(11, 0) * unit);
    if (IsOutline()) {
        painter_.strokePath(shape, pen_);
        return;
    }
    painter_.fillPath(shape, monochrome_ && medium_ == Medium::Printer ? Qt::black : kLogoColor);
    painter_.strokePath(wave, QPen(Qt::white, 3 * unit, Qt::SolidLine, Qt::RoundCap));
}

void SheetPainter::DrawRunNotesBadge(Point centre) {
    UsePen(SchematicColor::ComponentBody);
    painter_.setBrush(monochrome_ ? Qt::white : Qt::yellow);
    painter_.drawEllipse(ExactRectangle(centre, {-16, -16, 32, 32}));
    // Goes past UsePen, so the exclamation mark stays black in any look.
    SelectPen(Qt::black, 1, LineStyle::Solid);
    painter_.setBrush(Qt::black);
    painter_.drawRect(ExactRectangle(centre, {-2.8, -12, 5.6, 14}));
    painter_.drawEllipse(ExactRectangle(centre, {-2.8, 4, 5.6, 8}));
    // The shape functions draw outlines and rely on there being no brush; one left set would fill
    // later rectangles and ellipses.
    painter_.setBrush(Qt::NoBrush);
}

void SheetPainter::DrawGrid() {
    // transform_ is in real pixels, so the pixel ratio is divided out again; the spacing then
    // matches what GridSpacing gives for the view's own scale.
    const int spacing = GridSpacing(transform_.scale / painter_.device()->devicePixelRatio());
    // Starts at a snapped point, not at the corner of the area, so the dots keep their places on
    // the sheet while the view scrolls.
    const Point first = SnapToGrid({deviceArea_.x1, deviceArea_.y1}, spacing);
    const QColor color = ColorOf(SchematicColor::Grid);
    for (int y = first.y; y <= deviceArea_.y2; y += spacing) {
        for (int x = first.x; x <= deviceArea_.x2; x += spacing) {
            FillSquare(ToDevice({x, y}), dot_ / 2, color);
        }
    }
}

}  // namespace vorna
