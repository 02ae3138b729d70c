/*
 * Moves values between an instance's attributes and the fields of the component dialogs, and
 * exchanges standard symbols to suit a chosen type. The setting tables drive both directions:
 * TakeSettings splits a SpiceLine into known fields and the remaining text, and
 * WritePartAttributes uses that same split to carry the remaining text over into the new line.
 * Attribute writes here go through ReplaceAttribute, which weighs the instance's text against what
 * its symbol would supply. Symbol changes go through ExchangeSymbol, and only after a check that
 * the present symbol is a standard one.
 */
#include "schematic/editor/editing/part_attributes.h"

#include <span>

#include "base/keywords.h"
#include "base/number_format.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/library/symbol_loader.h"
#include "symbol/analysis/command_tokens.h"

namespace vorna {
namespace {

// ReadValueText joins the attributes in this order, and ClearValueText empties the same ones.
constexpr AttributeId kValueAttributes[] = {AttributeId::SpiceModel, AttributeId::Value,
                                            AttributeId::Value2, AttributeId::SpiceLine,
                                            AttributeId::SpiceLine2};

// Ties a setting's name in SpiceLine to the field that holds it. `quoted` matters only for
// writing; reading strips double quotes from any setting.
struct PartSetting {
    std::string_view name;
    std::string PartFields::*field;
    bool quoted = false;
};

// Names are matched without regard to case, but written as spelled here and in the order of the
// table.
constexpr PartSetting kResistorSettings[] = {
    {"tol", &PartFields::tolerance},
    {"pwr", &PartFields::powerRating},
    {"mfg", &PartFields::manufacturer, true},
    {"pn", &PartFields::partNumber, true},
};

constexpr PartSetting kCapacitorSettings[] = {
    {"V", &PartFields::voltageRating},          {"Irms", &PartFields::currentRating},
    {"Rser", &PartFields::seriesResistance},    {"MTBF", &PartFields::mtbf},
    {"Lser", &PartFields::seriesInductance},    {"Rpar", &PartFields::parallelResistance},
    {"Cpar", &PartFields::parallelCapacitance}, {"mfg", &PartFields::manufacturer, true},
    {"pn", &PartFields::partNumber, true},      {"type", &PartFields::type, true},
    {"ppPkg", &PartFields::partsPerPackage},
};

constexpr PartSetting kInductorSettings[] = {
    {"Ipk", &PartFields::currentRating},       {"Rser", &PartFields::seriesResistance},
    {"Rpar", &PartFields::parallelResistance}, {"Cpar", &PartFields::parallelCapacitance},
    {"mfg", &PartFields::manufacturer, true},  {"pn", &PartFields::partNumber, true},
};

std::span<const PartSetting> SettingsOf(PartKind kind) {
    if (kind == PartKind::Resistor) return kResistorSettings;
    if (kind == PartKind::Capacitor) return kCapacitorSettings;
    // Any kind other than a resistor or a capacitor gets the inductor's settings.
    return kInductorSettings;
}

struct SymbolOfType {
    std::string_view type;
    std::string_view symbol;
};

constexpr SymbolOfType kCapacitorSymbols[] = {
    {"Al electrolytic", "polcap"},
    {"Tantalum", "polcap"},
    {"POSCAP", "polcap"},
    {"X7R", "cap"},
    {"X5R", "cap"},
};

constexpr SymbolOfType kDiodeSymbols[] = {
    {"silicon", "diode"},     {"schottky", "schottky"}, {"zener", "zener"},
    {"varactor", "varactor"}, {"LED", "LED"},
};

constexpr std::string_view kPlainInductor = "ind";
constexpr std::string_view kDottedInductor = "ind2";

// An empty word adds no blank, so callers can pass optional parts unchecked.
void AppendWord(std::string& text, std::string_view word) {
    if (!text.empty() && !word.empty()) text += ' ';
    text += word;
}

/// Takes the text up to a blank or '=' off the front of `cursor`. Quotes and brackets hold both.
std::string_view NextTerm(std::string_view& cursor) {
    cursor = TrimLeadingBlanks(cursor);
    std::size_t end = 0;
    for (; end < cursor.size() && !IsBlank(cursor[end]) && cursor[end] != '='; ++end) {
        const char c = cursor[end];
        // Jumps to the closing quote, and the loop's increment then steps past it. In `"A B" pn=x`
        // the term is `"A B"` with its quotes.
        if (c == '"' || c == '\'') end = cursor.find(c, end + 1);
        if (c == '{' || c == '(') end = FindMatchingBracket(cursor, end);
        // A quote that is never closed sends `end` past the text. Pulled back to the last
        // character, it lets the loop finish there, and the term is all that remains.
        end = std::min(end, cursor.size() - 1);
    }
    const std::string_view term = cursor.substr(0, end);
    cursor = TrimLeadingBlanks(cursor.substr(end));
    return term;
}

std::string_view Unquoted(std::string_view text) {
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    return quoted ? text.substr(1, text.size() - 2) : text;
}

/// Reads the part's own settings into `fields`, and returns the rest of the line.
std::string TakeSettings(std::string_view line, PartKind kind, PartFields& fields) {
    const std::span<const PartSetting> settings = SettingsOf(kind);
    std::string others;
    line = TrimBlanks(line);
    // Each turn uses up at least one character, even when the line begins with '=' and the name is
    // empty. For a resistor, `tol=5 temp=30 ;note` puts 5 into the tolerance and returns `temp=30
    // ;note`.
    while (!line.empty() && !line.starts_with(';')) {
        const std::string_view start = line;
        const std::string_view name = NextTerm(line);
        const auto known = std::ranges::find_if(settings, [name](const PartSetting& setting) {
            return EqualsNoCase(setting.name, name);
        });
        const bool assigned = line.starts_with('=');
        if (assigned) line.remove_prefix(1);
        // The '=' is optional for a known setting: `tol 5` reads like `tol=5`. When a setting is
        // repeated, the last one wins.
        if (known != settings.end()) {
            fields.*known->field = Unquoted(NextTerm(line));
        } else {
            // Skips the value, so that the piece from `start` to the cursor holds name, '=' and
            // value as they were typed.
            if (assigned) NextTerm(line);
            AppendWord(others, TrimBlanks(start.substr(0, start.size() - line.size())));
        }
    }
    // What is left is empty or a comment that begins with ';', which is kept as it is.
    AppendWord(others, line);
    return others;
}

bool UsesLibrarySymbol(const SymbolInstance& instance, std::string_view name,
                       const ModelContext& model) {
    // Compares the symbol itself and not its name, so another symbol of the same name does not
    // count. The first test keeps a missing symbol from matching a failed search.
    return instance.symbol && instance.symbol == FindSymbol(name, {}, model);
}

void ExchangeSymbol(SymbolInstance& instance, std::string_view name, const ModelContext& model) {
    // The name and the pointer change together or, when the library has no such symbol, not at
    // all.
    if (const SymbolDef* symbol = FindSymbol(name, {}, model)) {
        instance.symbolName = name;
        instance.symbol = symbol;
    }
}

void ChooseSymbol(SymbolInstance& instance, std::string_view type,
                  std::span<const SymbolOfType> family, const ModelContext& model) {
    // Settled before the loop, because an exchange changes the symbol that it looks at. A symbol
    // from outside the family is left alone, as is any symbol when the type is not in the table.
    const bool isOfFamily = std::ranges::any_of(family, [&](const SymbolOfType& row) {
        return UsesLibrarySymbol(instance, row.symbol, model);
    });
    for (const SymbolOfType& row : family) {
        if (isOfFamily && EqualsNoCase(row.type, type)) ExchangeSymbol(instance, row.symbol, model);
    }
}

}  // namespace

std::string TypedAttribute(const SymbolInstance& instance, AttributeId id) {
    return std::string(InheritedAttributeValue(instance, id).value_or(""));
}

void ReplaceAttribute(SymbolInstance& instance, AttributeId id, std::string_view text) {
    // Clearing comes first, so that TypedAttribute then sees only the symbol's text. If that is
    // empty too, an empty text needs no attribute; otherwise an empty one is stored to hide the
    // symbol's.
    ClearInstanceAttribute(instance, id);
    if (!text.empty() || !TypedAttribute(instance, id).empty()) {
        SetInstanceAttribute(instance, id, text);
    }
}

void ShowAttribute(SymbolInstance& instance, AttributeId id, bool visible) {
    Attribute* attribute = FindInstanceAttribute(instance, id);
    // A window that is already visible keeps its justification. Hiding overwrites it, so showing
    // the window again brings back the symbol's and not the earlier one.
    if (!attribute || (visible && attribute->window.IsVisible())) return;
    attribute->window.justification =
        visible ? SymbolWindowJustification(instance, id) : Justification::Invisible;
}

std::string ReadValueText(const SymbolInstance& instance) {
    std::string text;
    for (const AttributeId id : kValueAttributes) AppendWord(text, TypedAttribute(instance, id));
    return text;
}

void ClearValueText(SymbolInstance& instance) {
    for (const AttributeId id : kValueAttributes) ReplaceAttribute(instance, id, "");
}

void WriteModelAndParameters(SymbolInstance& instance, std::string_view text) {
    // `line` owns its text, which keeps the views below valid while the attributes are being
    // cleared.
    const std::string line = JoinDirectiveLines(text);
    std::string_view parameters = line;
    ClearValueText(instance);
    // NextWord takes the model's name off the front of `parameters`: "NM W=1u L=2u" gives the
    // Value "NM" and the Value2 "W=1u L=2u".
    ReplaceAttribute(instance, AttributeId::Value, NextWord(parameters));
    ReplaceAttribute(instance, AttributeId::Value2, TrimBlanks(parameters));
}

bool IsFerriteBead(const SymbolInstance& instance) {
    return EqualsNoCase(InstancePrefix(instance), "L_Ferrite_Bead");
}

bool IsMakerPartValue(std::string_view value) {
    if (!value.starts_with("QJ")) return false;
    // At most four characters are taken, so whatever follows the digits is ignored: QJX1234A
    // passes, while QJ123 fails on its length.
    const std::string_view digits = value.substr(value.starts_with("QJX") ? 3 : 2, 4);
    return digits.size() == 4 && std::ranges::all_of(digits, IsDigit);
}

PartFields ReadPartAttributes(const SymbolInstance& instance, PartKind kind) {
    PartFields fields = {.value = TypedAttribute(instance, AttributeId::Value)};
    // Only the fields are wanted here; the settings of no known name are dropped from the result,
    // not from the instance.
    TakeSettings(TypedAttribute(instance, AttributeId::SpiceLine), kind, fields);
    return fields;
}

void WritePartAttributes(SymbolInstance& instance, PartKind kind, const PartFields& fields) {
    std::string line;
    for (const PartSetting& setting : SettingsOf(kind)) {
        const std::string& value = fields.*setting.field;
        // An empty field leaves its setting out, which is how a setting gets removed.
        if (value.empty()) continue;
        AppendWord(line,
                   std::string(setting.name) + '=' + (setting.quoted ? '"' + value + '"' : value));
    }
    // Receives the old values of the known settings, which are thrown away. With `temp=30 tol=1`
    // stored and a tolerance of 5, a resistor's line becomes `tol=5 temp=30`. The kept text goes
    // last because it may end in a comment, and settings behind a ';' would not be read again.
    PartFields replaced;
    AppendWord(line,
               TakeSettings(TypedAttribute(instance, AttributeId::SpiceLine), kind, replaced));
    ReplaceAttribute(instance, AttributeId::Value, fields.value);
    ReplaceAttribute(instance, AttributeId::SpiceLine, line);
}

std::optional<PartRunResults> ReadRunResults(const SymbolInstance& instance, Notation notation) {
    if (instance.runPinData.empty()) return std::nullopt;
    // Only the first entry of the pin data is used.
    const auto& [current, voltage] = instance.runPinData.front();
    const char letter = InstanceDeviceLetter(instance);
    // With a current between -3 and 2, a capacitor shows 5, the full swing; a resistor or an
    // inductor shows 3, the larger magnitude; any other device shows 2.
    double peakCurrent = current.highest;
    if (letter == 'C') peakCurrent -= current.lowest;
    if (letter == 'R' || letter == 'L') {
        peakCurrent = std::max(std::abs(current.highest), std::abs(current.lowest));
    }
    // For these two the lowest voltage counts, with its sign turned: a low of -40 shows as 40.
    const double peakVoltage = letter == 'D' || letter == 'M' ? -voltage.lowest : voltage.highest;

    const auto format = [notation](double value, std::string_view unit) {
        constexpr int kTwoSignificantDigits = -2;
        return FormatValueWithSuffix(value, unit, notation, kAutomaticSuffix,
                                     kTwoSignificantDigits);
    };
    return PartRunResults{format(instance.averagePower, "W"), format(current.rms, "A"),
                          format(peakCurrent, "A"), format(peakVoltage, "V")};
}

void ChooseCapacitorSymbol(SymbolInstance& instance, std::string_view type,
                           const ModelContext& model) {
    ChooseSymbol(instance, type, kCapacitorSymbols, model);
}

void ChooseDiodeSymbol(SymbolInstance& instance, std::string_view type, const ModelContext& model) {
    ChooseSymbol(instance, type, kDiodeSymbols, model);
}

void ChooseInductorSymbol(SymbolInstance& instance, bool phaseDot, const ModelContext& model) {
    // An empty result equals neither true nor false, so a symbol that is not standard fails the
    // test, as does one that already has the wanted form.
    if (HasPhaseDot(instance, model) == !phaseDot) {
        ExchangeSymbol(instance, phaseDot ? kDottedInductor : kPlainInductor, model);
    }
}

std::optional<bool> HasPhaseDot(const SymbolInstance& instance, const ModelContext& model) {
    if (UsesLibrarySymbol(instance, kDottedInductor, model)) return true;
    if (UsesLibrarySymbol(instance, kPlainInductor, model)) return false;
    return std::nullopt;
}

}  // namespace vorna
