/*
 * Reads and writes the text lines shared by schematics and symbols. A RecordLine hands out fields
 * from left to right and remembers whether one was bad; the readers take their fields without
 * checking each, and the collector or the caller asks at the end. The writer produces the same
 * field order, so the readers and RecordWriter have to change together.
 */
#include "schematic/model/files/record_lines.h"

#include "base/number_parse.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/files/escapes.h"

namespace vorna {
namespace {

/// Leaves room to scale an old file's coordinates by four and to add several of them.
constexpr int kLargestNumber = 1 << 26;

// Indexed by the value of RecordKind, so the order must follow that enum; Flag is shown as "Net
// Name".
constexpr std::string_view kRecordKindNames[] = {
    "Pin", "Line", "Rectangle", "Circle", "Arc", "Wire", "Net Name", "Symbol", "Text", "Bus Tap"};

struct ShapeSyntax {
    std::string_view keyword;
    RecordKind kind;
    std::vector<GraphicShape> Graphics::*shapes;
};

constexpr ShapeSyntax kShapes[] = {
    {"LINE", RecordKind::Line, &Graphics::lines},
    {"RECTANGLE", RecordKind::Rectangle, &Graphics::rectangles},
    {"CIRCLE", RecordKind::Circle, &Graphics::circles},
};

// A solid line gets no field at all, and OptionalLineStyle reads a missing field as 0.
std::string StyleField(LineStyle style) {
    return style == LineStyle::Solid ? "" : fmt::format(" {}", static_cast<int>(style));
}

}  // namespace

std::string_view RecordKindName(RecordKind kind) {
    return kRecordKindNames[static_cast<int>(kind)];
}

RecordLine::RecordLine(std::string_view line) : line_(line) {
    const std::size_t blank = line.find(' ');
    // A line without a space has neither keyword nor fields, so Is does not match it, though Whole
    // still returns it.
    if (blank == kNotFound) return;
    keyword_ = line.substr(0, blank);
    rest_ = line.substr(blank);
}

bool RecordLine::Is(std::string_view keyword) const {
    return EqualsNoCase(keyword_, keyword);
}

std::string_view RecordLine::Word() {
    const std::string_view word = NextWord(rest_);
    sound_ &= !word.empty();
    return word;
}

std::string RecordLine::EscapedWord() {
    std::string word = ReadEscapedToken(rest_);
    sound_ &= !word.empty();
    return word;
}

std::string_view RecordLine::Rest() const {
    return TrimBlanks(rest_);
}

int RecordLine::Number() {
    const std::optional<int> number = ReadInteger(rest_);
    // The flag never recovers: after one bad field, later numbers come back as 0 even if they are
    // well formed. The limit of 67108864 becomes 268435456 when scaled by four, still well within
    // an int.
    sound_ &= number && -kLargestNumber <= *number && *number <= kLargestNumber;
    return sound_ ? *number : 0;
}

Point RecordLine::Position() {
    // The braces matter: they guarantee that x is read before y, which function arguments would
    // not. The readers below rely on this too.
    return {Number(), Number()};
}

LineStyle RecordLine::OptionalLineStyle() {
    // Does not affect IsSound, since the field may be absent.
    return ClampLineStyle(ReadInteger(rest_).value_or(0));
}

bool RecordCollector::ReadShape(RecordLine& line, Graphics& graphics) {
    const auto syntax = std::ranges::find_if(
        kShapes, [&](const ShapeSyntax& candidate) { return line.Is(candidate.keyword); });
    if (syntax == std::end(kShapes) && !line.Is("ARC")) return false;

    line.Word();  // The pen's width, always "Normal".
    const Point p1 = line.Position();
    const Point p2 = line.Position();
    if (syntax != std::end(kShapes)) {
        // Add receives the line by reference and tests it after the fields in the braces have been
        // read. A malformed shape is recorded by kind, and the result is still true because the
        // line was recognised.
        Add(syntax->kind, line, {p1, p2, line.OptionalLineStyle()}, graphics.*syntax->shapes);
    } else {
        Add(RecordKind::Arc, line,
            {p1, p2, line.Position(), line.Position(), line.OptionalLineStyle()}, graphics.arcs);
    }
    return true;
}

std::optional<int> ReadVersion(const RecordLine& line) {
    if (HasPrefixNoCase("Version 3", line.Whole())) return 3;
    if (HasPrefixNoCase("Version 4", line.Whole())) return 4;
    return std::nullopt;
}

SchematicText ReadTextFields(RecordLine& line) {
    // An incomplete line still gives a text, so the caller has to check IsSound. An empty text
    // does not make the line unsound.
    SchematicText text{line.Position(), ParseJustification(line.Word())};
    line.Word();  // The font size, which is not used.
    text.text = line.Rest();
    return text;
}

std::optional<NumberedWindow> ReadWindowFields(RecordLine& line) {
    // The justification counts as missing only if there is no word at all.
    const NumberedWindow fields{line.Number(), {line.Position(), ParseJustification(line.Word())}};
    line.Number();  // The font size, which is not used.
    return line.IsSound() ? std::optional(fields) : std::nullopt;
}

bool IsEmptyParens(std::string_view value) {
    value = TrimBlanks(value);
    return value.starts_with('(') && TrimBlanks(value.substr(1)) == ")";
}

bool IsIgnoredAttributeValue(std::string_view value) {
    return value.empty() || value.starts_with('*') || value.starts_with(';') || value == "_" ||
           IsEmptyParens(value);
}

void RecordWriter::Shapes(const Graphics& graphics) {
    // Shapes are grouped by kind, with arcs last; the order within a kind is kept.
    for (const ShapeSyntax& syntax : kShapes) {
        for (const GraphicShape& shape : graphics.*syntax.shapes) {
            Line("{} Normal {} {}{}", syntax.keyword, shape.p1, shape.p2,
                 StyleField(shape.lineStyle));
        }
    }
    for (const GraphicArc& arc : graphics.arcs) {
        Line("ARC Normal {} {} {} {}{}", arc.p1, arc.p2, arc.p3, arc.p4, StyleField(arc.lineStyle));
    }
}

// The content is passed separately, so the caller decides how line breaks are escaped; `text.text`
// is not used.
void RecordWriter::Text(const SchematicText& text, std::string_view content) {
    Line("TEXT {} {} 0 {}", text.position, JustificationName(text.justification), content);
}

void RecordWriter::Window(const Attribute& attribute) {
    Line("WINDOW {} {} {} 0", AttributeWindowNumber(attribute.id), attribute.window.position,
         JustificationName(attribute.window.justification));
}

void RecordWriter::Append(std::string line) {
    // A line break inside a field would split the record in two when the file is read back. CR LF
    // becomes two spaces.
    std::ranges::replace(line, '\r', ' ');
    std::ranges::replace(line, '\n', ' ');
    text_ += line;
    text_ += "\r\n";
}

}  // namespace vorna
