/*
 * Classifies symbol instances by their symbol, pins and prefix, and reads or tidies their values.
 * The device letter depends on IsCircuitElement, which depends on the pin count and the jumper
 * test, so an instance without a symbol counts as no element and has no letter.
 * NormalizeValueSuffix uses that letter as its gate and is the one function here that changes an
 * instance.
 */
#include "schematic/model/attributes/instance_traits.h"

#include "base/encoding.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/library/file_search.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr std::string_view kLettersWithNumericValue = "CEFGHILRV";

/// The preferred spelling of the scale letter that begins `suffix`.
char TidyScaleLetter(std::string_view suffix, const ProfileSettings& settings) {
    const bool greekMu = !settings.netlist.noGreekMus;
    switch (const char letter = suffix.front()) {
        // 10M becomes 10m, while 10Meg keeps its M.
        case 'M': return HasPrefixNoCase("meg", suffix) ? letter : 'm';
        case 'P':
        case 'N': return ToLower(letter);
        case 'U':
        case 'u': return greekMu ? kMicroSign : letter;
        case kMicroSign: return greekMu ? letter : 'u';
        default: return letter;
    }
}

}  // namespace

bool IsJumperSymbol(const SymbolDef& symbol) {
    // The name decides alone, in any case; pins and type are not looked at.
    return EqualsNoCase(SymbolNameFromPath(symbol.path), "jumper");
}

bool IsJumper(const SymbolInstance& instance) {
    return instance.symbol && IsJumperSymbol(*instance.symbol);
}

bool IsPinlessMaster(const SymbolInstance& instance) {
    return instance.symbol && instance.symbol->type == SymbolType::Master &&
           instance.symbol->pins.empty();
}

bool IsCircuitElement(const SymbolInstance& instance) {
    return InstancePinCount(instance) > 0 && !IsJumper(instance);
}

std::size_t InstancePinCount(const SymbolInstance& instance) {
    return instance.symbol ? instance.symbol->pins.size() : 0;
}

char InstanceDeviceLetter(const SymbolInstance& instance) {
    if (!IsCircuitElement(instance)) return '\0';
    const std::string_view prefix = InstancePrefix(instance);
    return prefix.empty() ? '\0' : ToUpper(prefix.front());
}

// Keeps the case of the prefix and, unlike the device letter, is also given for jumpers and
// symbols without pins.
char InstancePrefixSubtype(const SymbolInstance& instance) {
    const std::string_view prefix = InstancePrefix(instance);
    return prefix.size() < 2 ? '\0' : prefix[1];
}

// A ModelFile text rules this out even when the prefix begins with X and Value2 is set.
bool IsSymbolValue2Subcircuit(const SymbolDef& symbol) {
    return HasPrefixNoCase("X", SymbolPrefix(symbol)) &&
           !SymbolAttributeText(symbol, AttributeId::Value2).empty() &&
           SymbolAttributeText(symbol, AttributeId::ModelFile).empty();
}

bool IsValue2Subcircuit(const SymbolInstance& instance) {
    return instance.symbol && IsSymbolValue2Subcircuit(*instance.symbol);
}

// For letter R the name R1 stays, and Load with the joint "_" becomes R_Load. For X or no letter
// the X is added regardless, so X1 becomes XX1. The letter has to be upper case, because the
// name's first character is raised before the comparison.
std::string SpiceElementName(const SymbolInstance& instance, char letter, std::string_view joint) {
    const std::string name(InstanceName(instance));
    if (letter == '\0' || letter == 'X') return 'X' + name;
    if (!name.empty() && ToUpper(name.front()) == letter) return name;
    return letter + std::string(joint) + name;
}

std::string InstanceValue(const SymbolInstance& instance, const ProfileSettings& settings) {
    return EffectiveAttributeText(instance, AttributeId::Value, settings);
}

std::string InstanceSpiceLine(const SymbolInstance& instance, const ProfileSettings& settings) {
    return EffectiveAttributeText(instance, AttributeId::SpiceLine, settings);
}

std::string InstanceDefSubstrate(const SymbolInstance& instance, const ProfileSettings& settings) {
    return EffectiveAttributeText(instance, AttributeId::DefSubstrate, settings);
}

void NormalizeValueSuffix(SymbolInstance& instance, const ProfileSettings& settings) {
    // The '\0' of an instance that is no circuit element is not in the list either, so it stops
    // here.
    if (kLettersWithNumericValue.find(InstanceDeviceLetter(instance)) == kNotFound) return;
    Attribute* attribute = FindInstanceAttribute(instance, AttributeId::Value);
    if (!attribute || !attribute->value) return;

    std::string& value = *attribute->value;
    // e and E count as part of the number: the suffix starts at index 3 in both 4.7U and 1e3k.
    const std::size_t suffix = value.find_first_not_of("+-.0123456789eE");
    // Without a digit, a leading E is the start of a name.
    if (suffix == kNotFound || value.find_first_of("0123456789") > suffix) return;
    // Replaces a single character in place; the rest of the suffix stays as typed.
    value[suffix] = TidyScaleLetter(std::string_view(value).substr(suffix), settings);
}

}  // namespace vorna
