/*
 * Takes Drx lines apart and turns their numbers into sheet units. AfterDrxKeyword recognises a
 * line by its keyword, DrxFields then consumes the rest from the front, and the attribute parser
 * and the shape reader build their results from those fields. Two things last beyond a line: the
 * end of an open polyline, kept in DrxShapeReader, and the justification, which the caller of
 * ParseDrxAttributeLine keeps.
 */
#include "schematic/model/import/drx_syntax.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <tuple>

#include "base/number_parse.h"
#include "base/numeric.h"
#include "base/text.h"

namespace vorna {
namespace {

constexpr std::size_t kPinNameLength = 31;
/// Larger numbers are none, which keeps every sum and product of coordinates within int.
constexpr int kLargestNumber = 100'000'000;
// These words come before the name. Counted from 0, words 4 and 5 are the position and word 6 the
// justification; the others must merely be present.
constexpr int kAttributeWords = 8;
constexpr int kAttributeBaseline = 12;  ///< Drx places an attribute by its baseline.

bool IsLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// False unless there are as many numbers as values.
bool ReadIntegers(DrxFields& fields, std::span<int> values) {
    // On failure the values before the bad field are already overwritten, so callers use them only
    // after true.
    for (int& value : values) {
        const std::optional<int> read = fields.Integer();
        if (!read) return false;
        value = *read;
    }
    return true;
}

Point GraphicPoint(int x, int y) {
    return {DrxGraphicToSheet(x), DrxGraphicToSheet(y)};
}

}  // namespace

int DrxGraphicToSheet(double value) {
    return RoundToInt(value * 1.6);
}

std::optional<int> DrxFields::Integer() {
    std::string_view cursor = rest_;
    const std::optional<int> value = ReadInteger(cursor);
    // On failure the field stays in place and Word() can still take it. The limit leaves room for
    // sums: an edge at 200,000,000 becomes 320,000,000 sheet units, which fits an int.
    if (!value || std::abs(*value) > kLargestNumber) return std::nullopt;
    rest_ = cursor;
    return value;
}

std::string_view DrxFields::Word() {
    return NextWord(rest_);
}

std::optional<char> DrxFields::Character() {
    rest_ = TrimLeadingBlanks(rest_);
    if (rest_.empty()) return std::nullopt;
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
}

std::optional<std::string_view> AfterDrxKeyword(std::string_view line, std::string_view keyword) {
    if (!HasPrefixNoCase(keyword, line)) return std::nullopt;
    return line.substr(keyword.size());
}

std::string MakeDrxPinName(std::string_view text) {
    std::string name;
    if (text.find('\\') != std::string_view::npos) {
        // A text such as \R\S becomes "_RS"; the mark counts towards the length limit.
        name = "_";
        for (const char c : text) {
            if (c != '\\') name += c;
        }
    } else {
        name = text;
    }
    if (name.size() > kPinNameLength) name.resize(kPinNameLength);
    return name;
}

// The line "a 0 s 11 0 10 34 hln 100 model=Q1" gives the name "model", the value "Q1", Left from
// the 'l' in "hln", and the position (16, 35), as (34 - 12) * 1.6 is 35.2. A value needs its '='
// directly behind the name. A rejected line leaves `justification` unchanged.
std::optional<DrxAttributeLine> ParseDrxAttributeLine(std::string_view line,
                                                      Justification& justification) {
    const std::optional<std::string_view> rest = AfterDrxKeyword(line, "a ");
    if (!rest) return std::nullopt;
    DrxFields fields(*rest);
    std::string_view words[kAttributeWords];
    for (std::string_view& word : words) {
        word = fields.Word();
        if (word.empty()) return std::nullopt;
    }
    std::string_view text = TrimLeadingBlanks(fields.Rest());
    const std::size_t nameEnd = text.find_first_of(" \t=");
    DrxAttributeLine attribute{.name = std::string(text.substr(0, nameEnd))};
    if (attribute.name.empty()) return std::nullopt;
    if (nameEnd != std::string_view::npos && text[nameEnd] == '=') {
        std::string_view value = text.substr(nameEnd + 1);
        while (!value.empty() && IsLineSpace(value.back())) value.remove_suffix(1);
        attribute.value = value;
    }
    const std::string_view place = words[6];
    if (place.size() >= 2) {
        switch (place[1]) {
            case 'c': justification = Justification::Center; break;
            case 'l': justification = Justification::Left; break;
            case 'r': justification = Justification::Right; break;
            default: break;
        }
    }
    // The baseline is a double so that the subtraction cannot overflow, since LeadingInteger's
    // result is not checked against kLargestNumber.
    attribute.position = {DrxGraphicToSheet(LeadingInteger(words[4])),
                          DrxGraphicToSheet(LeadingInteger(words[5]) - double{kAttributeBaseline})};
    return attribute;
}

// Finds the centre as the point equally far from all three. For (10, 0), (0, 10) and (-10, 0) that
// is (0, 0) with radius 10, stored as the box from (-16, -16) to (16, 16) followed by the two end
// points.
void AddDrxArc(Graphics& graphics, Point p1, Point p2, Point p3) {
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    const double a = x2 - x3, b = x1 - x2, c = y2 - y3, d = y1 - y2;
    const double determinant = a * d - b * c;
    if (determinant == 0) {  // No circle passes through three points on one line.
        graphics.lines.push_back({GraphicPoint(p1.x, p1.y), GraphicPoint(p3.x, p3.y)});
        return;
    }
    const double yc = (a * (b * (x1 - x3) + (y1 + y2) * d) - b * (y2 + y3) * c) / 2 / determinant;
    // Dividing by the larger difference keeps the error small. It cannot be zero here, because a
    // and b both zero would have made the determinant zero.
    const double xc = std::abs(a) >= std::abs(b) ? (c * (y2 + y3 - 2 * yc) / a + x2 + x3) / 2
                                                 : (d * (y1 + y2 - 2 * yc) / b + x1 + x2) / 2;
    const double r = std::hypot(y1 - yc, x1 - xc);
    const auto point = [](double x, double y) {
        return GraphicPoint(RoundToInt(x), RoundToInt(y));
    };
    graphics.arcs.push_back({point(xc - r, yc - r), point(xc + r, yc + r), GraphicPoint(p1.x, p1.y),
                             GraphicPoint(p3.x, p3.y)});
}

// Leaves the fields at the first coordinate, past the extra words and one number. Without that
// number the line does not count as a shape.
std::optional<DrxFields> DrxShapeReader::Fields(std::string_view line,
                                                std::string_view keyword) const {
    const std::optional<std::string_view> rest = AfterDrxKeyword(line, keyword);
    if (!rest) return std::nullopt;
    DrxFields fields(*rest);
    for (int word = 0; word < extraWords_; ++word) fields.Word();
    if (!fields.SkipInteger()) return std::nullopt;
    return fields;
}

// After "v 0 10 10" the line "30 10" draws from (16, 16) to (48, 16) and becomes the new end. A
// shape line that lacks coordinates draws nothing but still returns true.
bool DrxShapeReader::Read(std::string_view line, Graphics& graphics) {
    if (polylineEnd_) {
        DrxFields fields(line);
        const std::optional<int> x = fields.Integer();
        const std::optional<int> y = fields.Integer();
        if (x && y) {
            graphics.lines.push_back(
                {GraphicPoint(polylineEnd_->x, polylineEnd_->y), GraphicPoint(*x, *y)});
            polylineEnd_ = Point{*x, *y};
        } else {
            polylineEnd_.reset();  // The line that ends a polyline means nothing itself.
        }
        return true;
    }
    std::array<int, 6> v{};
    if (auto fields = Fields(line, "v ")) {
        if (ReadIntegers(*fields, std::span(v).first(2))) polylineEnd_ = Point{v[0], v[1]};
    } else if (auto fields = Fields(line, "c ")) {
        // These names are references into `v`, so they show the numbers that ReadIntegers stores
        // afterwards.
        const auto [x, y, r] = std::tie(v[0], v[1], v[2]);
        if (ReadIntegers(*fields, std::span(v).first(3)))
            graphics.circles.push_back({GraphicPoint(x - r, y - r), GraphicPoint(x + r, y + r)});
    } else if (auto fields = Fields(line, "r ")) {
        if (ReadIntegers(*fields, std::span(v).first(4)))
            graphics.rectangles.push_back({GraphicPoint(v[0], v[1]), GraphicPoint(v[2], v[3])});
    } else if (auto fields = Fields(line, "a ")) {
        if (ReadIntegers(*fields, v)) AddDrxArc(graphics, {v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
    } else {
        return false;
    }
    return true;
}

}  // namespace vorna
