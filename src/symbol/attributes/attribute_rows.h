/// The rows of the attribute editors: made from a component or a symbol, edited, and written back.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

struct AttributeRow {
    AttributeId id = AttributeId::InstName;
    std::string value = {};
    std::string derived = {};
    bool visible = false;
    bool editable = true;
    bool isRare = false;  ///< While it has no value, listed only among "all possible Attributes".
};

enum class AttributeColumn { Name, Value, Derived, Visible };

std::string_view CellText(const AttributeRow& row, AttributeColumn column);
/// What the editors say about an attribute.
std::string_view AttributeDescription(AttributeId id, bool inProjectMode);

/// Ignores case and puts empty texts last. The columns to the left break ties.
void SortAttributeRows(std::span<AttributeRow> rows, AttributeColumn column);

/// The values are the instance's own, never those that it inherits.
std::vector<AttributeRow> InstanceAttributeRows(const SymbolInstance& instance, bool inProjectMode);
/// Writes the rows that differ from the instance. True when that changed it.
bool ApplyAttributeRows(std::span<const AttributeRow> rows, SymbolInstance& instance);
/// Works out what the rows would come to if they were applied.
void DeriveAttributeRows(std::span<AttributeRow> rows, SymbolInstance instance,
                         const ModelContext& model);

std::vector<AttributeRow> SymbolAttributeRows(const SymbolDef& symbol, bool inProjectMode);
/// Writes the values that differ from the symbol's. True when there were any.
bool ApplyAttributeRows(std::span<const AttributeRow> rows, SymbolDef& symbol);

/// The attributes to which a symbol can give a window.
std::vector<AttributeRow> WindowAttributeRows(bool inProjectMode);

}  // namespace vorna
