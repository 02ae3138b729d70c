/// What kind of component an instance is, and the attributes that make up its element line.
#pragma once

#include <string>

#include "schematic/model/records/sheet.h"

namespace vorna {

struct ProfileSettings;

/// True for the symbol that joins two nets of different names.
bool IsJumperSymbol(const SymbolDef& symbol);
bool IsJumper(const SymbolInstance& instance);
/// True for a title block.
bool IsPinlessMaster(const SymbolInstance& instance);
/// True for what netlists and reports list: it has pins and is no jumper.
bool IsCircuitElement(const SymbolInstance& instance);
std::size_t InstancePinCount(const SymbolInstance& instance);

/// The upper-case first letter of the prefix; 0 for blocks, jumpers and what has no pins.
char InstanceDeviceLetter(const SymbolInstance& instance);
/// The second character of the prefix, or 0.
char InstancePrefixSubtype(const SymbolInstance& instance);

/// True for an X symbol whose Value2 names the subcircuit and whose SpiceModel names its file.
bool IsSymbolValue2Subcircuit(const SymbolDef& symbol);
bool IsValue2Subcircuit(const SymbolInstance& instance);

/// The name on the element line: "X" before that of a block or subcircuit, and the device letter
/// and `joint` before one that does not begin with that letter.
std::string SpiceElementName(const SymbolInstance& instance, char letter,
                             std::string_view joint = "\xA7");

// Shorthands for `EffectiveAttributeText`.
std::string InstanceValue(const SymbolInstance& instance, const ProfileSettings& settings);
std::string InstanceSpiceLine(const SymbolInstance& instance, const ProfileSettings& settings);
std::string InstanceDefSubstrate(const SymbolInstance& instance, const ProfileSettings& settings);

/// Tidies the scale letter of a passive part's or a source's value: 10M becomes 10m, and "u" or
/// the micro sign whichever the settings ask for.
void NormalizeValueSuffix(SymbolInstance& instance, const ProfileSettings& settings);

}  // namespace vorna
