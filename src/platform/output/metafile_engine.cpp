/*
 * Turns QPainter's calls into metafile records. Each drawing method first brings the clip up to
 * date, then maps its points to device coordinates, selects the pen, brush or font it needs and
 * adds its record. Pen and brush are read from the painter's state at that moment, while the
 * transform is kept from the latest updateState. The records always lie between a SaveDc and a
 * RestoreDc: begin opens such a scope, a changed clip replaces it with a new one, and end closes
 * the last.
 */
#include "platform/output/metafile_engine.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <span>

#include "platform/qt_text.h"

namespace vorna::wmf {
namespace {

/// Counts are signed 16-bit numbers.
constexpr qsizetype kMostPoints = 32767;

// The format's pen numbers; a style not named here, such as a custom dash pattern, becomes the
// plain dash, 1.
int PenStyle(Qt::PenStyle style) {
    switch (style) {
        case Qt::SolidLine: return 0;
        case Qt::DotLine: return 2;
        case Qt::DashDotLine: return 3;
        case Qt::DashDotDotLine: return 4;
        case Qt::NoPen: return 5;
        default: return 1;
    }
}

void AppendPoints(Record& record, const QPolygonF& points) {
    for (const QPointF& point : points) record.Coordinate(point.x()).Coordinate(point.y());
}

/// The letter of the face "Symbol" that shows a Greek character; 0 for any other character.
char SymbolLetter(QChar character) {
    // Both strings are indexed by the distance from alpha, so their 25 places must match the
    // Unicode order: Ω is 24 after Α and gives W. The second S among the capitals fills a code
    // that Unicode leaves unassigned, and V is the final sigma.
    constexpr std::string_view kCapitals = "ABGDEZHQIKLMNXOPRSSTUFCYW";
    constexpr std::string_view kSmalls = "abgdezhqiklmnxoprVstufcyw";
    const char16_t code = character.unicode();
    if (code >= u'Α' && code <= u'Ω') return kCapitals[code - u'Α'];
    if (code >= u'α' && code <= u'ω') return kSmalls[code - u'α'];
    return 0;
}

bool IsGreek(QChar character) {
    return SymbolLetter(character) != 0;
}

// The run must not be empty and must be wholly Greek or wholly not, because its first character
// decides for the rest.
std::string EncodeRun(const QString& run) {
    if (!IsGreek(run.front())) return ToLatin1(run);
    std::string letters;
    for (const QChar character : run) letters += SymbolLetter(character);
    return letters;
}

/// A device-independent bitmap of 24 bits, bottom row first; what is transparent becomes white.
void AppendBitmap(Record& record, const QPixmap& pixmap) {
    constexpr int kHeaderBytes = 40;
    constexpr int kUnusedHeaderLongs = 6;
    // This format has the byte order of a 24-bit bitmap, and both pad rows to 4 bytes, so the
    // pixels can be copied as they are: a row of 3 pixels takes 12 bytes, not 9.
    QImage image(pixmap.size(), QImage::Format_BGR888);
    image.fill(Qt::white);
    // The temporary painter ends with this statement, so the image is complete before it is
    // flipped.
    QPainter(&image).drawPixmap(image.rect(), pixmap);
    image.mirror();
    record.Long(kHeaderBytes).Long(image.width()).Long(image.height()).Word(1).Word(24);
    // Three longs, two words and these six longs make up the 40 bytes of the header.
    for (int field = 0; field < kUnusedHeaderLongs; ++field) record.Long(0);
    record.Bytes({reinterpret_cast<const char*>(image.constBits()),
                  static_cast<size_t>(image.sizeInBytes())});
}

}  // namespace

bool PaintEngine::begin(QPaintDevice*) {
    BeginClipScope();
    return true;
}

/// A clip can only be undone by restoring a saved state, from which some readers lose the modes.
void PaintEngine::BeginClipScope() {
    constexpr int kTransparent = 1;
    constexpr int kLeftOnBaseline = 24;
    records_.SaveState();
    records_.Add(Record{Function::SetBackgroundMode}.Word(kTransparent));
    records_.Add(Record{Function::SetTextAlign}.Word(kLeftOnBaseline));
}

bool PaintEngine::end() {
    records_.RestoreState();
    return true;
}

// Pen, brush and clip changes need nothing here, since they are looked up when something is drawn.
void PaintEngine::updateState(const QPaintEngineState& changed) {
    transform_ = changed.transform();
}

/// Called before each drawing call: while QPainter restores a state, its clip is not yet reliable.
void PaintEngine::UpdateClip() {
    std::optional<QRectF> clip;
    if (painter()->hasClipping()) clip = transform_.mapRect(painter()->clipBoundingRect());
    // Also true when there was no clip and still is none. Only a change costs a new scope.
    if (clip == clip_) return;
    clip_ = clip;
    // This removes the old clip and makes the stream forget its selections, so the next Select
    // writes them again.
    records_.RestoreState();
    BeginClipScope();
    if (clip) records_.Add(Record{Function::IntersectClipRect}.Edges(*clip));
}

double PaintEngine::Scale() const {
    // The mean of the two directions: a transform that scales by 2 across and 8 down has the
    // determinant 16 and gives 4.
    return std::sqrt(std::abs(transform_.determinant()));
}

void PaintEngine::SelectPen(const QPen& pen) {
    // At scale 2, a pen of width 3 is written as 6, but a cosmetic one stays 3.
    const double width = pen.widthF() * (pen.isCosmetic() ? 1 : Scale());
    records_.Select(Record{Function::CreatePen}
                        .Word(PenStyle(pen.style()))
                        .Coordinate(width)
                        .Word(0)
                        .Color(pen.color()));
}

void PaintEngine::SelectBrush() {
    const QBrush brush = state->brush();
    const bool hollow = brush.style() == Qt::NoBrush;
    // The bool serves as the style, 1 for hollow and 0 for solid, so a patterned brush comes out
    // solid in its colour.
    records_.Select(Record{Function::CreateBrush}.Word(hollow).Color(brush.color()).Word(0));
}

void PaintEngine::SelectFont(const QFont& font, bool greek) {
    constexpr size_t kFaceNameBytes = 32;
    constexpr char kSymbolCharacterSet = 2;
    // Anticlockwise, as the format wants it. After rotate(90) the text axis points down, which is
    // 270 degrees here and is written in tenths as 2700.
    const double degrees = QLineF(0, 0, transform_.m11(), transform_.m12()).angle();
    // Cutting at 31 bytes leaves room for a closing zero in the fixed field of 32.
    std::string face = greek ? "Symbol" : ToLatin1(font.family()).substr(0, kFaceNameBytes - 1);
    face.resize(kFaceNameBytes);
    // After the character set come precision, clipping, quality and pitch, all left to the reader.
    const char flags[8] = {font.italic(), font.underline(), font.strikeOut(),
                           greek ? kSymbolCharacterSet : '\0'};

    Record record{Function::CreateFont};
    // A negative height means the size of the characters without their internal leading. It is
    // held at 1 or more because 0 would ask for a default size.
    record.Coordinate(-std::max(1.0, QFontInfo(font).pixelSize() * Scale())).Word(0);
    record.Coordinate(10 * degrees).Coordinate(10 * degrees).Word(font.weight());
    records_.Select(record.Bytes({flags, sizeof flags}).Bytes(face));
}

void PaintEngine::Fill(const QList<QPolygonF>& outlines, Qt::FillRule rule) {
    if (state->brush().style() == Qt::NoBrush || outlines.isEmpty()) return;
    // A polygon record also draws its outline with the current pen, and that is left to Stroke.
    SelectPen(Qt::NoPen);
    SelectBrush();
    records_.Add(Record{Function::SetPolyFillMode}.Word(rule == Qt::WindingFill ? 2 : 1));
    Record record{outlines.size() == 1 ? Function::Polygon : Function::PolyPolygon};
    // The format wants the number of outlines, then every count, then every point, hence two
    // loops: outlines of 5 and 4 points give 2, 5, 4 and then nine points.
    if (outlines.size() > 1) record.Word(static_cast<int>(outlines.size()));
    for (const QPolygonF& outline : outlines) {
        record.Word(static_cast<int>(std::min(outline.size(), kMostPoints)));
    }
    for (const QPolygonF& outline : outlines) AppendPoints(record, outline.mid(0, kMostPoints));
    records_.Add(record);
}

void PaintEngine::Stroke(const QPolygonF& line) {
    if (state->pen().style() == Qt::NoPen) return;
    SelectPen(state->pen());
    // Pieces share an end point so that the line has no gap: of 40000 points, the first piece ends
    // at index 32766 and the second starts there with 7234 points. A single point left over is not
    // written.
    for (qsizetype first = 0; first + 1 < line.size(); first += kMostPoints - 1) {
        const QPolygonF piece = line.mid(first, kMostPoints);
        Record record{Function::Polyline};
        AppendPoints(record.Word(static_cast<int>(piece.size())), piece);
        records_.Add(record);
    }
}

void PaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (count < 2) return;
    UpdateClip();
    QPolygonF outline = transform_.map(QPolygonF(QList(points, points + count)));
    if (mode != PolylineMode) {
        Fill({outline}, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        // A polygon record closes itself, but a polyline does not, so the first point is repeated
        // for the stroke.
        outline << QPointF(outline.first());
    }
    Stroke(outline);
}

void PaintEngine::drawPath(const QPainterPath& path) {
    UpdateClip();
    const QList<QPolygonF> outlines = path.toSubpathPolygons(transform_);
    // The outlines are filled together, so that the fill rule can leave holes, and before any
    // stroke, so that lines stay on top.
    Fill(outlines, path.fillRule());
    for (const QPolygonF& outline : outlines) Stroke(outline);
}

void PaintEngine::drawEllipse(const QRectF& rect) {
    // The record can only hold an upright ellipse. The base class turns a rotated one into a path,
    // which arrives at drawPath.
    if (transform_.isRotating()) return QPaintEngine::drawEllipse(rect);
    UpdateClip();
    // One record fills and outlines, so a missing pen or brush is selected as the empty kind.
    SelectPen(state->pen());
    SelectBrush();
    // The right and bottom edges are exclusive.
    records_.Add(Record{Function::Ellipse}.Edges(transform_.mapRect(rect).adjusted(0, 0, 1, 1)));
}

void PaintEngine::drawPoints(const QPointF* points, int count) {
    // A SetPixel record has no size, so wider points are left to the base class, which draws them
    // as shapes.
    if (state->pen().widthF() > 1) return QPaintEngine::drawPoints(points, count);
    UpdateClip();
    for (const QPointF& point : std::span(points, count)) {
        records_.Add(
            Record{Function::SetPixel}.Color(state->pen().color()).PointYX(transform_.map(point)));
    }
}

void PaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
    constexpr std::uint32_t kCopySource = 0x00CC0020;
    UpdateClip();
    // Cropping first lets the record name the whole bitmap as its source, starting at 0, 0.
    const QPixmap part = pixmap.copy(source.toRect());
    const QRectF place = transform_.mapRect(target);
    Record record{Function::StretchDib};
    record.Long(kCopySource).Word(0).Word(part.height()).Word(part.width()).PointYX({});
    record.Coordinate(place.height()).Coordinate(place.width()).PointYX(place.topLeft());
    AppendBitmap(record, part);
    records_.Add(record);
}

/// Greek letters are in a face of their own, so the text is written in runs.
void PaintEngine::drawTextItem(const QPointF& position, const QTextItem& item) {
    UpdateClip();
    records_.Add(Record{Function::SetTextColor}.Color(state->pen().color()));
    const QString text = item.text();
    const QFontMetricsF metrics(item.font());
    QPointF start = position;
    // "5 kΩ" is written as "5 k" in the item's font and then as "W" in Symbol.
    for (auto first = text.begin(); first != text.end();) {
        const bool greek = IsGreek(*first);
        const auto end =
            std::find_if(first, text.end(), [&](QChar c) { return IsGreek(c) != greek; });
        const QString run(first, end - first);
        const std::string bytes = EncodeRun(run).substr(0, kMostPoints);
        SelectFont(item.font(), greek);
        // The count leaves out the padding byte: "5 k" counts 3 but occupies 4.
        records_.Add(Record{Function::TextOut}
                         .Word(static_cast<int>(bytes.size()))
                         .Bytes(bytes)
                         .PointYX(transform_.map(start)));
        // Measured in the item's own font, even for a Greek run, and before the transform, which
        // is applied when the next run is placed.
        start.rx() += metrics.horizontalAdvance(run);
        first = end;
    }
}

}  // namespace vorna::wmf
