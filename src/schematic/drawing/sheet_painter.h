/// The pens and primitives with which sheets and symbols are drawn, in sheet coordinates, on the
/// screen, a printer or a metafile. The items themselves are drawn by the functions of
/// sheet_drawing.h, symbol_drawing.h and flag_drawing.h.
#pragma once

#include <QColor>
#include <QPen>
#include <initializer_list>
#include <string_view>

#include "schematic/drawing/schematic_font.h"
#include "schematic/drawing/view_transform.h"
#include "schematic/model/model_context.h"
#include "settings/color_tables.h"

class QPainter;

namespace vorna {

enum class Medium { Screen, Printer, Metafile };

enum class Look {
    Normal,
    Highlighted,  ///< Everything in the highlight colour.
    Outline,      ///< For carried items: one colour, no fills, and boxes in place of texts.
};

enum class LineWeight { Thin, Normal, Bus };
enum class AnchorMark { No, Yes };

/// Lines are antialiased but end on whole device pixels, so that upright ones stay sharp.
class SheetPainter {
public:
    /// `transform` leads to the coordinates of `painter`, which is left as it was found.
    SheetPainter(QPainter& painter, const ViewTransform& transform, const ModelContext& model,
                 Medium medium = Medium::Screen);
    ~SheetPainter();
    SheetPainter(const SheetPainter&) = delete;
    SheetPainter& operator=(const SheetPainter&) = delete;

    const ModelContext& Model() const { return model_; }
    const DraftingSettings& Drafting() const;
    const SchematicFont& Font() const { return font_; }
    bool IsMonochrome() const { return monochrome_; }
    /// The part of the sheet that falls on the device.
    const Box& DeviceArea() const { return deviceArea_; }

    /// Holds for the pens chosen from now on.
    void SetLook(Look look) { look_ = look; }
    bool IsOutline() const { return look_ == Look::Outline; }

    /// Chooses the colour of lines and texts. Broken lines are always thin.
    void UsePen(SchematicColor role, LineWeight weight = LineWeight::Normal,
                LineStyle style = LineStyle::Solid);
    /// A thin pen that stands out from the background, for rubber bands and cross-hairs.
    void UseFeedbackPen(LineStyle style = LineStyle::Dot);

    void DrawSegment(Point from, Point to);
    void DrawPolyline(std::initializer_list<Point> points);
    void DrawRectangle(const Box& box);
    /// With the component fill-in colour; nothing in outline.
    void FillRectangle(const Box& box);
    void DrawEllipse(const Box& box);
    /// An arc that has been mirrored runs the other way round.
    void DrawArc(const GraphicArc& arc, bool reverse = false);
    void DrawSquareMark(Point centre, int halfSize);
    /// One line of text. The anchor is marked only in outline or when the settings ask for it.
    void DrawJustifiedText(Point anchor, std::string_view text, Justification justification,
                           AnchorMark mark = AnchorMark::No);

    // These choose their own pens.
    void DrawJunction(Point point);
    /// For a pin or flag that nothing is connected to; the square is drawn if the settings, the
    /// outline look or `alwaysSquare` ask for it.
    void DrawUnconnectedMark(Point point, bool alwaysSquare = false);
    void DrawLogoMark(Point centre);
    void DrawRunNotesBadge(Point centre);
    void DrawGrid();

    /// Text laid out by the caller in the device's own dots, as `Font` measures it.
    QPoint ToDevice(Point point) const { return transform_.ToDevice(point); }
    void DrawDeviceText(QPointF topLeft, std::string_view text);

private:
    QColor ColorOf(SchematicColor role) const;
    QColor FeedbackColor() const;
    void SelectPen(const QColor& color, int width, LineStyle style);
    /// Where the middle of the present pen must be to cover whole pixels.
    QPointF PenPosition(Point point) const { return QPointF(ToDevice(point)) + penOffset_; }
    QRectF PenRectangle(const Box& box) const;
    /// A rectangle given in sheet units relative to a point, not rounded to pixels.
    QRectF ExactRectangle(Point origin, const QRectF& relative) const;
    void FillSquare(QPoint centre, int halfSize, const QColor& color);
    void DrawAlignedText(QPoint anchor, std::string_view text, Justification justification);

    QPainter& painter_;
    const ModelContext model_;
    const Medium medium_;
    const bool monochrome_;
    const int dot_;  ///< Device units in the thinnest line.
    ViewTransform transform_;
    SchematicFont font_;
    Box deviceArea_;
    Look look_ = Look::Normal;
    QPen pen_{Qt::NoPen};
    QPointF penOffset_;
};

/// The first multiple of the part grid that leaves ten pixels between the dots.
int GridSpacing(double scale);

}  // namespace vorna
