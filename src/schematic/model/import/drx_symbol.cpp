/*
 * Finds a symbol's definition in the text of a Drx file and adds its attributes, pins and graphics
 * to a SymbolDef. ConvertWithin locates the heading, calls itself for the base named there, and
 * then feeds the body line by line to a DrxSymbolReader, which picks a handler by the current
 * section. Base and derived definition write into the same symbol, so the derived lines come on
 * top. Ordering pins by template and moving the origin are separate passes that need the pins to
 * be read.
 */
#include "schematic/model/import/drx_symbol.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/number_parse.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/files/symbol_pins.h"
#include "schematic/model/import/drx_syntax.h"

namespace vorna {
namespace {

// Order of a pin that the template does not name. Real positions count from 1, and marked pins are
// erased before the renumbering.
constexpr int kUnlisted = 65536;
constexpr int kStubLength = 10;  ///< Of a pin, in Drx grid units.
constexpr int kClockSize = 4;
// A stub of 10 grid units is 16 sheet units long, so a label at 17 clears its end by one.
constexpr int kLabelOffset = 17;
// The clock mark's apex reaches 16 + 4 = 20 units from the pin.
constexpr int kClockedLabelOffset = 20;
constexpr std::string_view kInternalPin = "ipin(";

bool IsNameEnd(char c) {
    return std::string_view(" \t\r\n(){},").find(c) != std::string_view::npos;
}

/// The way from a pin's point to the end of its stub, and the side on which its label sits.
struct PinDirection {
    Point step;  ///< In Drx grid units; zero for a pin without stub.
    Justification label = Justification::None;
};

// Kinds that begin with 'l' take their side from the second character of `side` and ignore
// `direction`; DrawPinStub draws no line for them, yet they get a label offset. Steps lead away
// from the pin with y growing downwards, so 'd' adds to y.
PinDirection DirectionOfPin(std::string_view kind, std::string_view side, char direction) {
    if (kind.starts_with('l')) {
        const char edge = side.size() >= 2 ? side[1] : '\0';
        if (edge == 'l') return {{kStubLength, 0}, Justification::Left};
        if (edge == 'r') return {{-kStubLength, 0}, Justification::Right};
        return {};
    }
    switch (direction) {
        case 'd': return {{0, kStubLength}, Justification::Top};
        case 'h': return {{kStubLength, 0}, Justification::Left};
        case 'u': return {{-kStubLength, 0}, Justification::Right};
        case 'v': return {{0, -kStubLength}, Justification::Bottom};
        default: return {};
    }
}

/// The two strokes of a clock mark whose base lies across the stub's end.
void AddClockMark(SymbolDef& symbol, Point end, Point step) {
    const int x = end.x, y = end.y;
    if (step.x == 0) {
        const Point apex = {x, step.y > 0 ? y + kClockSize : y - kClockSize};
        symbol.lines.push_back({apex, {x + kClockSize, y}});
        symbol.lines.push_back({apex, {x - kClockSize, y}});
    } else {
        const Point apex = {step.x > 0 ? x + kClockSize : x - kClockSize, y};
        symbol.lines.push_back({apex, {x, y + kClockSize}});
        symbol.lines.push_back({apex, {x, y - kClockSize}});
    }
}

/// Draws the stub that the kind of pin asks for and returns the offset of its label.
int DrawPinStub(SymbolDef& symbol, std::string_view kind, Point p0, Point p1, Point step) {
    const char first = kind.empty() ? '\0' : kind.front();
    const bool clocked = first == 'k' || first == 'c';
    if (first == 'b' || first == 'k') {  // A stub ending in an inversion bubble.
        // The line fills the first half of the stub and the circle the second. From (0, 0) to (16,
        // 0) the centre is (12, 0) and the radius 16 / 4 = 4. One of the two differences is zero,
        // so their sum is the stub's length.
        const Point middle = {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
        const Point centre = {(middle.x + p1.x) / 2, (middle.y + p1.y) / 2};
        const int radius = (std::abs(p0.x - p1.x) + std::abs(p0.y - p1.y)) / 4;
        symbol.lines.push_back({p0, middle});
        symbol.circles.push_back(
            {{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}});
    } else if (first == 'n' || first == 'c') {
        symbol.lines.push_back({p0, p1});
    } else {
        return kLabelOffset;
    }
    if (clocked) AddClockMark(symbol, p1, step);
    return clocked ? kClockedLabelOffset : kLabelOffset;
}

/// Reads the lines of one definition, after its "*symbol" line.
class DrxSymbolReader {
public:
    explicit DrxSymbolReader(SymbolDef& symbol) : symbol_(symbol) {}

    void Read(std::string_view line) {
        if (line.starts_with('@')) {
            section_ = HasPrefixNoCase("@attributes", line) ? Section::Attributes
                       : HasPrefixNoCase("@pins", line)     ? Section::Pins
                       : HasPrefixNoCase("@graphics", line) ? Section::Graphics
                                                            : Section::Ignored;
            // A polyline left open would otherwise take the first line of the next graphics
            // section for a point.
            shapes_.EndPolyline();
            return;
        }
        switch (section_) {
            case Section::None: ReadDescription(line); break;
            case Section::Attributes: ReadAttribute(line); break;
            case Section::Pins: ReadPinLine(line); break;
            case Section::Graphics: ReadGraphic(line); break;
            case Section::Ignored: break;
        }
    }

private:
    enum class Section { None, Attributes, Pins, Graphics, Ignored };

    void ReadDescription(std::string_view line) {
        const std::optional<std::string_view> rest = AfterDrxKeyword(line, "d ");
        if (!rest) return;
        // An empty description is passed over, so one that the base symbol gave stays.
        const std::string_view description = TrimBlanks(*rest);
        if (!description.empty())
            SetSymbolAttribute(symbol_, AttributeId::Description, description);
    }

    void ReadAttribute(std::string_view line) {
        // justification_ goes in by reference and outlives the line: an attribute without a usable
        // justification takes the one last set, which is Left at the start.
        const std::optional<DrxAttributeLine> attribute =
            ParseDrxAttributeLine(line, justification_);
        if (!attribute) return;
        const std::string_view name = attribute->name;
        const AttributeWindow window = {attribute->position, justification_};
        const auto place = [&](AttributeId id) {
            SetSymbolWindowByNumber(symbol_, AttributeWindowNumber(id), window);
        };
        if (EqualsNoCase(name, "refdes")) {
            place(AttributeId::InstName);
        } else if (EqualsNoCase(name, "value") || EqualsNoCase(name, "dc") ||
                   EqualsNoCase(name, "tran")) {
            // Three names share the Value attribute. A line without text moves only the window and
            // keeps the text set before.
            if (!attribute->value.empty())
                SetSymbolAttribute(symbol_, AttributeId::Value, attribute->value);
            place(AttributeId::Value);
        } else if (EqualsNoCase(name, "model")) {
            SetSymbolAttribute(symbol_, AttributeId::SpiceModel, attribute->value);
            place(AttributeId::SpiceModel);
        } else if (EqualsNoCase(name, "template")) {
            SetSymbolAttribute(symbol_, AttributeId::Prefix, attribute->value);
        } else if (HasPrefixNoCase(kInternalPin, name) && name.size() > kInternalPin.size()) {
            // Cuts off the closing bracket too: "ipin(VCC)" has 9 characters, and 9 - 5 - 1 leaves
            // the 3 of VCC. The size check keeps the count from falling below zero.
            internalPins_.emplace_back(
                name.substr(kInternalPin.size(), name.size() - kInternalPin.size() - 1));
        }
    }

    void ReadPinLine(std::string_view line) {
        if (const std::optional<std::string_view> rest = AfterDrxKeyword(line, "a ")) {
            const std::size_t order = FindNoCase(*rest, "pin=");
            const std::string_view number =
                order == std::string_view::npos ? "" : rest->substr(order + 4);
            // Changes the pin added last: "pin=3" gives it order 3. Before the first pin, or
            // without a digit, the line is ignored.
            if (!symbol_.pins.empty() && !number.empty() && IsDigit(number.front()))
                symbol_.pins.back().spiceOrder = LeadingInteger(number);
        } else if (const std::optional<std::string_view> pin = AfterDrxKeyword(line, "p ")) {
            ReadPin(*pin);
        }
    }

    /// "p visibility - - side - name kind x y direction"
    void ReadPin(std::string_view text) {
        DrxFields fields(text);
        const std::optional<int> visibility = fields.Integer();
        const bool unused = fields.SkipInteger() && fields.SkipInteger();
        const std::string_view side = fields.Word();
        const bool unused2 = fields.SkipInteger();
        const std::string_view name = fields.Word();
        const std::string_view kind = fields.Word();
        const std::optional<int> x = fields.Integer();
        const std::optional<int> y = fields.Integer();
        const std::optional<char> direction = fields.Character();
        if (!visibility || !unused || !unused2 || kind.empty() || !x || !y || !direction) return;
        if (std::ranges::any_of(internalPins_, [&](const std::string& internal) {
                return EqualsNoCase(internal, name);
            })) {
            return;
        }
        const PinDirection way = DirectionOfPin(kind, side, *direction);
        // The order starts as the place among the pins so far, those of the base included: after
        // two pins this one gets 3. A "pin=" line or the template can replace it.
        SymbolPin pin{.name = MakeDrxPinName(name),
                      .position = {DrxGridToSheet(*x), DrxGridToSheet(*y)},
                      .justification = *visibility == 0 ? Justification::None : way.label,
                      .spiceOrder = static_cast<int>(symbol_.pins.size()) + 1};
        if (way.step != Point{0, 0}) {
            // The step is added in grid units before the conversion: x = 30 with a step of 10
            // gives a stub from 48 to 64.
            const Point end = {DrxGridToSheet(*x + way.step.x), DrxGridToSheet(*y + way.step.y)};
            pin.labelOffset = DrawPinStub(symbol_, kind, pin.position, end, way.step);
        }
        symbol_.pins.push_back(std::move(pin));
    }

    void ReadGraphic(std::string_view line) {
        // Shapes go first because the points of an open polyline have no keyword to tell them by.
        if (shapes_.Read(line, symbol_)) return;
        const std::optional<std::string_view> rest = AfterDrxKeyword(line, "s ");
        if (!rest) return;
        DrxFields fields(*rest);
        fields.Word();
        const std::string_view x = fields.Word();
        const std::string_view y = fields.Word();
        fields.Word();
        fields.Word();
        const std::string_view text = TrimLeadingBlanks(fields.Rest());
        if (text.empty()) return;
        symbol_.texts.push_back({.position = {DrxGraphicToSheet(LeadingInteger(x)),
                                              DrxGraphicToSheet(LeadingInteger(y))},
                                 .justification = Justification::None,
                                 .text = std::string(text)});
    }

    SymbolDef& symbol_;
    Section section_ = Section::None;
    Justification justification_ = Justification::Left;
    std::vector<std::string> internalPins_;
    DrxShapeReader shapes_{0};
};

/// The words after the name on a definition's first line, or nothing when the line does not start
/// the definition of `name`.
std::optional<std::string_view> DefinitionHeading(std::string_view line, std::string_view name) {
    const std::optional<std::string_view> rest = AfterDrxKeyword(line, "*symbol ");
    if (!rest || !HasPrefixNoCase(name, *rest)) return std::nullopt;
    const std::string_view after = rest->substr(name.size());
    // The name must be a whole word: a search for "OP" must not stop at "*symbol OP2".
    if (!after.empty() && !IsBlank(after.front())) return std::nullopt;
    return after;
}

bool EndsDefinition(std::string_view line) {
    // A schematic closes the symbols defined inside it with "*end".
    return HasPrefixNoCase("*symbol", line) || HasPrefixNoCase("*end", line);
}

// Each search starts at the top of the text, so a base may stand before or after the symbol that
// uses it. `chain` holds the names being read at present: if A is based on B and B on A, reading A
// goes on to B, finds A in the chain, and adds B's lines and then A's.
void ConvertWithin(std::string_view fileText, std::string_view name, SymbolDef& symbol,
                   std::vector<std::string>& chain) {
    std::string_view cursor = fileText;
    std::optional<std::string_view> heading;
    while (!cursor.empty() && !heading) heading = DefinitionHeading(NextLine(cursor), name);
    if (!heading) return;

    chain.emplace_back(name);
    DrxFields words(*heading);
    std::string_view word = words.Word();
    if (EqualsNoCase(word, "b")) word = words.Word();
    if (EqualsNoCase(word, "ako")) {
        const std::string_view base = words.Word();
        const bool isReading = std::ranges::any_of(
            chain, [&](const std::string& reading) { return EqualsNoCase(reading, base); });
        if (!base.empty() && !isReading) ConvertWithin(fileText, base, symbol, chain);
    }
    // The reader is new for each definition, so section, justification and internal pins do not
    // carry over from the base.
    DrxSymbolReader reader(symbol);
    while (!cursor.empty()) {
        const std::string_view line = NextLine(cursor);
        if (EndsDefinition(line)) break;
        reader.Read(line);
    }
    chain.pop_back();
}

}  // namespace

void ConvertDrxSymbol(std::string_view fileText, std::string_view name, SymbolDef& symbol) {
    std::vector<std::string> chain;
    ConvertWithin(fileText, name, symbol, chain);
}

// With the template "X %in %out" the pin `in` gets 1, `out` gets 2 and the others are dropped; a
// template without '%' drops them all.
void ApplyDrxTemplatePinOrder(SymbolDef& symbol) {
    const std::string_view pattern = SymbolAttributeText(symbol, AttributeId::Prefix);
    if (pattern.empty()) return;
    std::vector<std::string> names;
    for (std::size_t at = pattern.find('%'); at != std::string_view::npos;
         at = pattern.find('%', at + 1)) {
        const std::string_view rest = pattern.substr(at + 1);
        const auto end = std::ranges::find_if(rest, IsNameEnd);
        // Made in the same way as the pins' own names, so that backslashes and the length limit do
        // not prevent a match.
        names.push_back(MakeDrxPinName(rest.substr(0, end - rest.begin())));
    }
    for (SymbolPin& pin : symbol.pins) {
        const auto named = std::ranges::find_if(
            names, [&](const std::string& name) { return EqualsNoCase(name, pin.name); });
        pin.spiceOrder =
            named == names.end() ? kUnlisted : static_cast<int>(named - names.begin()) + 1;
    }
    SortPinsByOrder(symbol.pins);
    std::erase_if(symbol.pins, [](const SymbolPin& pin) { return pin.spiceOrder == kUnlisted; });
    // Names in the template that no pin has leave gaps, so the renumbering comes last.
    RenumberPins(symbol.pins);
}

void MoveOriginToFirstPin(SymbolDef& symbol) {
    // Pairs compare x first, then y: of pins at (48, 32), (0, 48) and (0, 16) the last gives the
    // origin. Without pins nothing moves.
    const auto first = std::ranges::min_element(symbol.pins, {}, [](const SymbolPin& pin) {
        return std::pair(pin.position.x, pin.position.y);
    });
    if (first == symbol.pins.end()) return;
    // This must be a copy: the loop moves the first pin too, and a reference would read (0, 0) for
    // the pins after it.
    const Point origin = first->position;
    const auto move = [&](Point& point) { point = {point.x - origin.x, point.y - origin.y}; };
    for (SymbolPin& pin : symbol.pins) move(pin.position);
    for (auto* shapes : {&symbol.lines, &symbol.rectangles, &symbol.circles}) {
        for (GraphicShape& shape : *shapes) {
            move(shape.p1);
            move(shape.p2);
        }
    }
    for (GraphicArc& arc : symbol.arcs) {
        for (Point* point : {&arc.p1, &arc.p2, &arc.p3, &arc.p4}) move(*point);
    }
    for (SchematicText& text : symbol.texts) move(text.position);
}

}  // namespace vorna
