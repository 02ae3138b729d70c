/// The record stream of a Windows metafile, with its table of pens, brushes and fonts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class QColor;
class QPointF;
class QRectF;

namespace vorna::wmf {

enum class Function : std::uint16_t {
    EndOfFile = 0x0000,
    SaveDc = 0x001E,
    SetBackgroundMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    RestoreDc = 0x0127,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DeleteObject = 0x01F0,
    SetTextColor = 0x0209,
    SetWindowOrigin = 0x020B,
    SetWindowExtent = 0x020C,
    CreatePen = 0x02FA,
    CreateFont = 0x02FB,
    CreateBrush = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    SetPixel = 0x041F,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    StretchDib = 0x0F43,
};

/// A record's function and its little-endian parameters.
struct Record {
    Function function;
    std::string parameters{};

    Record& Word(int value);
    Record& Long(std::uint32_t value);
    /// Rounded, and held within the range of 16 bits.
    Record& Coordinate(double value);
    Record& PointYX(const QPointF& point);
    /// Bottom, right, top, left.
    Record& Edges(const QRectF& rect);
    Record& Color(const QColor& color);
    /// Padded to whole words.
    Record& Bytes(std::string_view bytes);

    auto operator<=>(const Record&) const = default;
};

class RecordStream {
public:
    void Add(const Record& record);

    /// Selects the pen, brush or font that `creation` describes, creating it on first use.
    void Select(const Record& creation);

    /// Between the two, a clip rectangle may be set; restoring also forgets the selected objects.
    void SaveState();
    void RestoreState();

    /// The whole file.
    std::string Finish();

private:
    std::string records_;
    std::uint32_t largestRecordWords_ = 0;
    std::map<Record, int> objectSlots_;
    std::map<Function, int> selectedSlots_;
};

}  // namespace vorna::wmf
