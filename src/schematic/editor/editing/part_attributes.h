/// Where the values that the component dialogs edit are kept in an instance's attributes, and the
/// symbols that go with some of those values.
#pragma once

#include <optional>

#include "base/notation.h"
#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"
#include "text_and_parts/library/parts/part_fields.h"
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

/// The instance's own text or else its symbol's; empty when neither has one.
std::string TypedAttribute(const SymbolInstance& instance, AttributeId id);
/// An empty text also overrides the symbol's.
void ReplaceAttribute(SymbolInstance& instance, AttributeId id, std::string_view text);
/// A window that appears takes the justification that the symbol gives it.
void ShowAttribute(SymbolInstance& instance, AttributeId id, bool visible);

/// SpiceModel, Value, Value2, SpiceLine and SpiceLine2 as one text.
std::string ReadValueText(const SymbolInstance& instance);
void ClearValueText(SymbolInstance& instance);
/// Of a four-pin MOSFET: the model's name becomes Value, and the rest Value2.
void WriteModelAndParameters(SymbolInstance& instance, std::string_view text);

bool IsFerriteBead(const SymbolInstance& instance);
/// "QJ", perhaps "X", and four digits.
bool IsMakerPartValue(std::string_view value);

/// The value is the attribute Value, and the rest are settings in SpiceLine. Writing keeps the
/// settings that are no field of that kind of part.
PartFields ReadPartAttributes(const SymbolInstance& instance, PartKind kind);
void WritePartAttributes(SymbolInstance& instance, PartKind kind, const PartFields& fields);

/// Nothing when the last run measured nothing on the instance.
std::optional<PartRunResults> ReadRunResults(const SymbolInstance& instance, Notation notation);

// These exchange one standard symbol for another, and leave any other symbol alone.
void ChooseCapacitorSymbol(SymbolInstance& instance, std::string_view type,
                           const ModelContext& model);
void ChooseDiodeSymbol(SymbolInstance& instance, std::string_view type, const ModelContext& model);
void ChooseInductorSymbol(SymbolInstance& instance, bool phaseDot, const ModelContext& model);

/// Nothing for an inductor whose symbol is not one of the two standard ones.
std::optional<bool> HasPhaseDot(const SymbolInstance& instance, const ModelContext& model);

}  // namespace vorna
