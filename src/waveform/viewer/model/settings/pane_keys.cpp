/*
 * Turns the settings of one pane into "key: value" lines and back. Writing goes through
 * `FormatPaneKeys`, which leaves out much that is off or at its usual value; reading therefore
 * starts from `EmptyPaneSettings` and applies one line at a time with `ReadPaneKey`. Tables of
 * names drive both directions: switches and annotations share theirs, while other keys have a
 * small reading function each. The readers take a value apart with a `ValueReader`, whose failure
 * flag lasts, so that they can run to their end and be checked once.
 */
#include "waveform/viewer/model/settings/pane_keys.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <span>

#include "base/number_parse.h"
#include "base/text.h"
#include "settings/color_tables.h"

namespace vorna {
namespace {

// The highest palette index that a file may give to a trace or an annotation.
constexpr int kLastColor = WaveformColorTable::kFirstTrace + WaveformColorTable::kTraceCount - 1;
constexpr int kMostTraces = 100'000;
constexpr int kMostDecimals = 99;
// Stands for `kAutomaticSuffix` in the tuples, and is turned back into it on reading.
constexpr char kAutomaticPrefixLetter = '_';

// A trace's colour and kind share one number.
constexpr int kColorMask = 0xffff;
// These bits lie above `kColorMask`, so a colour index must stay below 65536 to leave them alone.
constexpr int kUserFixedBit = 0x10000;
constexpr int kVoltageBit = 0x80000;
constexpr int kCurrentBit = 0x100000;

// Limits the writing alone: `ReadPaneKey` accepts each switch whatever the representation of the
// pane is.
enum class WrittenFor { AllPanes, CartesianPanes, OtherPanes };

struct SwitchKey {
    std::string_view name;
    // A pointer to member lets the same table serve to write, clear and read a switch.
    bool PaneSettings::*member;
    WrittenFor writtenFor;
};

constexpr SwitchKey kSwitchKeys[] = {
    {"LargePixels", &PaneSettings::largePixels, WrittenFor::AllPanes},
    {"GridStyle", &PaneSettings::showGrid, WrittenFor::AllPanes},
    {"PltReal", &PaneSettings::showReal, WrittenFor::CartesianPanes},
    {"PltImag", &PaneSettings::showImaginary, WrittenFor::CartesianPanes},
    {"PltMag", &PaneSettings::showMagnitude, WrittenFor::OtherPanes},
    {"PltPhi", &PaneSettings::showPhase, WrittenFor::OtherPanes},
    {"PltDel", &PaneSettings::showGroupDelay, WrittenFor::OtherPanes},
};

struct AnnotationKey {
    std::string_view name;
    AnnotationKind kind;
};

// Annotations are written grouped by kind in this order, so their order across kinds is not kept
// in the file.
constexpr AnnotationKey kAnnotationKeys[] = {
    {"Line", AnnotationKind::Line},     {"Arrow", AnnotationKind::Arrow},
    {"Circle", AnnotationKind::Circle}, {"Rectangle", AnnotationKind::Rectangle},
    {"Text", AnnotationKind::Text},
};

// Writing.

class KeyWriter {
public:
    template <class Value>
    void Add(std::string_view key, const Value& value) {
        // The reader splits a line at its first colon, so a key must not contain one, and a value
        // must stay on one line.
        text_ += fmt::format("      {}: {}\n", key, value);
    }

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string FormatTraces(std::span<const PlotTrace> traces) {
    std::string text = std::to_string(traces.size());
    for (const PlotTrace& trace : traces) {
        // A voltage trace in colour 5 that the user fixed gives 5 + 65536 + 524288 = 589829. A
        // quantity that is neither voltage nor current sets no kind bit.
        const int word = static_cast<int>(trace.color.index) |
                         (trace.color.userFixed ? kUserFixedBit : 0) |
                         (trace.kind == QuantityKind::Voltage ? kVoltageBit : 0) |
                         (trace.kind == QuantityKind::Current ? kCurrentBit : 0);
        text += fmt::sprintf(" {%d,%d,\"%s\"}", word, trace.axisIndex, trace.text);
    }
    return text;
}

/// The tuples of the axes remembered for units also hold their modes.
std::string FormatAxisSpec(const PlotAxis& axis, bool withMode) {
    const char prefix = axis.prefix == kAutomaticSuffix ? kAutomaticPrefixLetter : axis.prefix;
    const std::string mode =
        fmt::sprintf("%d,%d,", static_cast<int>(axis.mode), axis.logLinearTicks);
    // The tick stands between the limits: 0 to 5 in steps of 1, with one decimal and an automatic
    // prefix, is ('_',1,0,1,5). With the mode, a logarithmic axis would begin ('_',1,0,1, where
    // the second number is `logLinearTicks`.
    return fmt::sprintf("('%c',%s%d,%s,%s,%s)", prefix, withMode ? mode : "", axis.decimals,
                        FormatPlotNumber(axis.low), FormatPlotNumber(axis.tick),
                        FormatPlotNumber(axis.high));
}

void WriteAxes(KeyWriter& out, const PaneSettings& pane) {
    out.Add("X", FormatAxisSpec(pane.xAxis, false));
    out.Add("Y[0]", FormatAxisSpec(pane.yAxes[0], false));
    out.Add("Y[1]", FormatAxisSpec(pane.yAxes[1], false));
    // Records without a unit are free places and are not written. Volts and amps have keys of
    // their own; other units go into the value in quotes.
    for (const PlotAxis& axis : pane.quantityAxes) {
        const std::string tuple = FormatAxisSpec(axis, true);
        if (EqualsNoCase(axis.unitText, "V")) {
            out.Add("Volts", tuple);
        } else if (EqualsNoCase(axis.unitText, "A")) {
            out.Add("Amps", tuple);
        } else if (axis.unitText != kUnusedAxisUnit) {
            out.Add("Units", fmt::sprintf("\"%s\" %s", axis.unitText, tuple));
        }
    }
    // The tuples of X and Y were written without modes, so this line carries them.
    out.Add("Log", fmt::sprintf("%d %d %d", static_cast<int>(pane.xAxis.mode),
                                static_cast<int>(pane.yAxes[0].mode),
                                static_cast<int>(pane.yAxes[1].mode)));
}

void WriteChoices(KeyWriter& out, const PaneSettings& pane) {
    // A Cartesian pane leaves out magnitude, phase and group delay; Bode and Nyquist panes leave
    // out the real and imaginary parts.
    const WrittenFor excluded = pane.representation == Representation::Cartesian
                                    ? WrittenFor::OtherPanes
                                    : WrittenFor::CartesianPanes;
    for (const SwitchKey& key : kSwitchKeys) {
        // A switch that is off needs no line, because reading starts with every switch off.
        if (pane.*key.member && key.writtenFor != excluded) out.Add(key.name, 1);
    }
    if (pane.representation != Representation::Bode) {
        out.Add("Representation", static_cast<int>(pane.representation));
    }
    const EyeDiagram& eye = pane.eye;
    if (eye.periods != EyeDiagram{}.periods) out.Add("NeyeDiagPeriods", eye.periods);
    if (eye.available) out.Add("EyeDiagram", 1);
    if (eye.suspended) out.Add("DontViewEyeDiag", 1);
    if (eye.period != 0) out.Add("EyeDiagPeriod", FormatPlotNumber(eye.period));
    if (eye.delay != 0) out.Add("EyeDiagDelay", FormatPlotNumber(eye.delay));
}

double Storable(double value) {
    constexpr double kLargest = 1e308;
    // `Number` refuses what is not finite, so an infinity written as such would make the whole
    // file unreadable. NaN is tested first because `std::clamp` would pass it through.
    return std::isnan(value) ? -kLargest : std::clamp(value, -kLargest, kLargest);
}

std::string FormatAnnotation(const PlotAnnotation& note) {
    const auto point = [](double x, double y) {
        return fmt::sprintf("(%.15g,%.15g)", Storable(x), Storable(y));
    };
    // Shapes have a line style and two points. A text has one point, and its words come last,
    // after a semicolon, so that they may hold quotes and further semicolons.
    if (note.kind != AnnotationKind::Text) {
        return fmt::sprintf("\"%s\" %d %d %s %s", note.unit, note.colorIndex,
                            static_cast<int>(note.lineStyle), point(note.x1, note.y1),
                            point(note.x2, note.y2));
    }
    std::string line = note.text;
    // A line break would end the value early and turn the rest of the text into another line of
    // the file.
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return fmt::sprintf("\"%s\" %d %s ;%s", note.unit, note.colorIndex, point(note.x1, note.y1),
                        line);
}

// Reading.

/// Takes fields off the front of a value. After the first failure it stays failed and gives zeros.
class ValueReader {
public:
    explicit ValueReader(std::string_view text) : rest_(text) {}

    bool IsGood() const { return good_; }
    bool AtEnd() const { return TrimBlanks(rest_).empty(); }

    int Integer(int least = INT_MIN, int most = INT_MAX) {
        const std::optional<int> value = ReadInteger(rest_);
        // An earlier failure gives 0 too, even if this number is good. The 0 may lie outside the
        // range, so callers must go by `IsGood` and not by the result.
        return Require(value && least <= *value && *value <= most) ? *value : 0;
    }

    // Reads an enumerator by its number, which suits enums that count up from 0 to `last` without
    // gaps.
    template <class Enum>
    Enum Choice(Enum last) {
        return static_cast<Enum>(Integer(0, static_cast<int>(last)));
    }

    double Number() {
        const std::optional<double> value = ReadDouble(rest_);
        return Require(value && std::isfinite(*value)) ? *value : 0;
    }

    char Character() {
        // At the end of the text this marks the reader as failed; the 0 then matches no mark.
        if (!Require(!rest_.empty())) return 0;
        const char first = rest_.front();
        rest_.remove_prefix(1);
        return first;
    }

    /// Each of the marks, with any blanks before it.
    ValueReader& After(std::string_view marks) {
        // Blanks are skipped before each mark, so ")(" also accepts ") (". A missing mark is a
        // failure, unlike in `Skip`.
        for (const char mark : marks) {
            rest_ = TrimLeadingBlanks(rest_);
            Require(Character() == mark);
        }
        return *this;
    }

    // Passes over any run of blanks and the given characters. Finding none is no failure, which
    // makes such marks optional.
    ValueReader& Skip(std::string_view characters) {
        while (!rest_.empty() &&
               (IsBlank(rest_.front()) || characters.find(rest_.front()) != kNotFound)) {
            rest_.remove_prefix(1);
        }
        return *this;
    }

    /// The text before a mark, or all of it; the mark goes too.
    std::string Until(char mark) {
        const std::string_view text = rest_.substr(0, rest_.find(mark));
        // Without the mark the text is all that is left, and the minimum keeps the extra 1 from
        // reaching past the end.
        rest_.remove_prefix(std::min(text.size() + 1, rest_.size()));
        return std::string(text);
    }

    /// The text between the next two double quotes, if there are two.
    std::optional<std::string> Quoted() {
        // Counting first leaves the value untouched, and the reader good, when quotes are missing.
        // The caller decides what that means: `ReadQuantityAxis` fails, `ReadAnnotation` passes
        // the line over.
        if (std::ranges::count(rest_, '"') < 2) return std::nullopt;
        Until('"');
        return Until('"');
    }

    std::string_view Rest() const { return rest_; }
    // Gives the state of the reader as a whole, so it is false after any earlier failure even if
    // this condition holds.
    bool Require(bool condition) { return good_ = good_ && condition; }

private:
    std::string_view rest_;
    bool good_ = true;
};

void ReadTraces(ValueReader& in, PaneSettings& pane) {
    pane.traces.clear();
    const int count = in.Integer(0, kMostTraces);
    // The count is an upper bound: a list that ends sooner is accepted. Traces are added as they
    // are read, so a large count reserves nothing ahead.
    for (int read = 0; read < count && in.IsGood() && !in.AtEnd(); ++read) {
        PlotTrace& trace = pane.traces.emplace_back();
        const int word = in.Skip("{").Integer();
        in.Require((word & kColorMask) <= kLastColor);
        trace.color = {static_cast<std::size_t>(word & kColorMask), (word & kUserFixedBit) != 0};
        // With both bits set the trace becomes a current; with neither it keeps the default kind.
        if (word & kVoltageBit) trace.kind = QuantityKind::Voltage;
        if (word & kCurrentBit) trace.kind = QuantityKind::Current;
        trace.axisIndex = in.Skip(",").Integer(0, kMaxAxes - 1);
        trace.text = in.After(",\"").Until('"');
        in.Skip("}");
    }
}

void ParseAxisSpec(ValueReader& in, PlotAxis& axis, bool withMode) {
    // The character between the quotes is taken as it stands, so a blank counts as a prefix and is
    // not skipped.
    const char prefix = in.After("('").Character();
    axis.prefix = prefix == kAutomaticPrefixLetter ? kAutomaticSuffix : prefix;
    in.After("'");
    if (withMode) {
        axis.mode = in.After(",").Choice(AxisMode::Decibel);
        axis.logLinearTicks = in.After(",").Integer() != 0;
    }
    axis.decimals = in.After(",").Integer(kShortestDigits, kMostDecimals);
    axis.low = in.After(",").Number();
    axis.tick = in.After(",").Number();
    axis.high = in.After(",").Number();
}

/// Into the record of that unit, else the first free one.
void ReadQuantityAxis(ValueReader& in, PaneSettings& pane, const std::optional<std::string>& unit) {
    if (!in.Require(unit.has_value())) return;
    auto record = std::ranges::find_if(pane.quantityAxes, [&](const PlotAxis& axis) {
        return EqualsNoCase(axis.unitText, *unit);
    });
    if (record == pane.quantityAxes.end()) {
        // Comes second, so that a unit named twice overwrites its record and does not use up
        // another.
        record = std::ranges::find(pane.quantityAxes, kUnusedAxisUnit, &PlotAxis::unitText);
    }
    // With all records taken the unit is dropped, which does not count as an error.
    if (record == pane.quantityAxes.end()) return;
    record->unitText = *unit;
    ParseAxisSpec(in, *record, true);
}

void ReadAxisModes(ValueReader& in, PaneSettings& pane) {
    // The horizontal axis has no decibel mode: a 2 is refused here but accepted for the vertical
    // axes.
    pane.xAxis.mode = in.Choice(AxisMode::Logarithmic);
    pane.yAxes[0].mode = in.Choice(AxisMode::Decibel);
    pane.yAxes[1].mode = in.Choice(AxisMode::Decibel);
}

void ReadAnnotation(ValueReader& in, PaneSettings& pane, AnnotationKind kind) {
    const bool isText = kind == AnnotationKind::Text;
    const std::optional<std::string> unit = in.Quoted();
    // An annotation without a quoted unit, or a text without its semicolon, is left out and the
    // rest of the file still loads. A bad number further on makes the value fail.
    if (!unit || (isText && in.Rest().find(';') == kNotFound)) return;

    PlotAnnotation note;
    note.kind = kind;
    note.unit = *unit;
    note.colorIndex = in.Integer(0, kLastColor);
    if (!isText) note.lineStyle = in.Choice(LineStyle::DashDotDot);
    // Both ends are set to the first point, which is all that a text has; a shape then replaces
    // the second.
    note.x1 = note.x2 = in.After("(").Number();
    note.y1 = note.y2 = in.After(",").Number();
    if (isText) {
        // Drops what is left of the point. The rest is kept whole, with its blanks.
        in.Until(';');
        note.text = in.Rest();
    } else {
        note.x2 = in.After(")(").Number();
        note.y2 = in.After(",").Number();
    }
    pane.InsertAnnotation(std::move(note));
}

struct KeyReader {
    std::string_view name;
    void (*read)(ValueReader& in, PaneSettings& pane);
};

constexpr KeyReader kStructuredKeys[] = {
    {"traces", ReadTraces},
    {"Parametric", [](auto& in, auto& pane) { pane.parametricText = in.Skip("\"").Until('"'); }},
    {"X", [](auto& in, auto& pane) { ParseAxisSpec(in, pane.xAxis, false); }},
    {"Y[0]", [](auto& in, auto& pane) { ParseAxisSpec(in, pane.yAxes[0], false); }},
    {"Y[1]", [](auto& in, auto& pane) { ParseAxisSpec(in, pane.yAxes[1], false); }},
    {"Volts", [](auto& in, auto& pane) { ReadQuantityAxis(in, pane, "V"); }},
    {"Amps", [](auto& in, auto& pane) { ReadQuantityAxis(in, pane, "A"); }},
    {"Units", [](auto& in, auto& pane) { ReadQuantityAxis(in, pane, in.Quoted()); }},
    {"Log", ReadAxisModes},
};

// Serves two key names, which take the same numbers.
void ReadRepresentation(ValueReader& in, PaneSettings& pane) {
    pane.representation = in.Choice(Representation::Cartesian);
}

/// An empty value leaves these, and the switches, as they are.
constexpr KeyReader kNumberKeys[] = {
    {"Representation", ReadRepresentation},
    {"Nyquist", ReadRepresentation},
    {"NeyeDiagPeriods", [](auto& in, auto& pane) { pane.eye.periods = std::max(in.Integer(), 1); }},
    {"EyeDiagram", [](auto& in, auto& pane) { pane.eye.available = in.Integer() != 0; }},
    {"DontViewEyeDiag", [](auto& in, auto& pane) { pane.eye.suspended = in.Integer() != 0; }},
    {"EyeDiagPeriod", [](auto& in, auto& pane) { pane.eye.period = in.Number(); }},
    {"EyeDiagDelay", [](auto& in, auto& pane) { pane.eye.delay = in.Number(); }},
};

// Searches one table, ignoring case. The result points into that table and is null if the name is
// not there.
template <class Key, std::size_t N>
const Key* FindKey(const Key (&keys)[N], std::string_view name) {
    const Key* found =
        std::ranges::find_if(keys, [&](const Key& key) { return EqualsNoCase(key.name, name); });
    return found == std::end(keys) ? nullptr : found;
}

}  // namespace

std::string FormatPlotNumber(double value) {
    value = Storable(value);
    const std::string text = fmt::sprintf("%g", value);
    // Six digits do for 0.1, which reads back equal. 1.2345678 would become 1.23457, so it is
    // written with fifteen digits.
    return ParseDouble(text) == value ? text : fmt::sprintf("%.15g", value);
}

std::string FormatPaneKeys(const PaneSettings& pane) {
    KeyWriter out;
    out.Add("traces", FormatTraces(pane.traces));
    if (!pane.parametricText.empty()) out.Add("Parametric", '"' + pane.parametricText + '"');
    WriteAxes(out, pane);
    WriteChoices(out, pane);
    for (const AnnotationKey& key : kAnnotationKeys) {
        for (const PlotAnnotation& note : pane.annotations) {
            if (note.kind == key.kind) out.Add(key.name, FormatAnnotation(note));
        }
    }
    return out.Text();
}

PaneSettings EmptyPaneSettings() {
    PaneSettings pane;
    pane.xAxis = {.prefix = kAutomaticSuffix, .decimals = 0, .high = 0, .tick = 0, .unitText = ""};
    pane.yAxes.fill(pane.xAxis);
    // Cleared whatever the defaults of `PaneSettings` are, since the writer shows that a switch is
    // off by leaving it out.
    for (const SwitchKey& key : kSwitchKeys) pane.*key.member = false;
    return pane;
}

bool ReadPaneKey(PaneSettings& pane, std::string_view key, std::string_view value) {
    ValueReader in(value);
    // No name stands in two tables, so at most one reader takes the value. These first two also
    // see an empty value: "X:" then fails at its missing parenthesis, "Parametric:" clears the
    // text, and "Line:" is passed over.
    if (const KeyReader* structured = FindKey(kStructuredKeys, key)) structured->read(in, pane);
    if (const AnnotationKey* note = FindKey(kAnnotationKeys, key))
        ReadAnnotation(in, pane, note->kind);
    if (value.empty()) return in.IsGood();
    if (const KeyReader* number = FindKey(kNumberKeys, key)) number->read(in, pane);
    if (const SwitchKey* flag = FindKey(kSwitchKeys, key)) pane.*flag->member = in.Integer() != 0;
    return in.IsGood();
}

}  // namespace vorna
