/// Where the characters of a line lie in one font on one device, with tabs expanded, and the
/// drawing of them there.
#pragma once

#include <QFont>
#include <array>
#include <string_view>

class QPaintDevice;
class QPainter;

namespace vorna {

class LineLayout {
public:
    /// Tab stops are `tabWidth` blanks apart.
    LineLayout(QFont font, int tabWidth, const QPaintDevice& device);

    const QFont& Font() const { return font_; }
    int LineHeight() const { return lineHeight_; }
    double CharWidth() const { return charWidth_; }

    // Distances count from the start of the line.

    /// Where a character that starts at `x` ends.
    double Advance(double x, char c) const;
    double Extent(std::string_view text, double start = 0) const;
    /// The column whose boundary is nearest to `x`.
    int HitTestColumn(std::string_view line, double x) const;
    /// The first column from which the rest of the line fits in `room`: 0 when all of it does.
    int FirstColumnToFit(std::string_view line, double room) const;

    /// Draws a part of a line that starts at `x`; `origin` is the top left of the whole line.
    void Draw(QPainter& painter, QPointF origin, std::string_view part, double x = 0) const;

private:
    QFont font_;
    std::array<double, 256> advances_{};
    double tabPitch_;
    double widest_;  ///< Of all characters, a tab included.
    double charWidth_;
    double ascent_;
    int lineHeight_;
};

}  // namespace vorna
