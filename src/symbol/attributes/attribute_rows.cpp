/*
 * Turns the attributes of an instance or a symbol into editable rows and writes the rows back.
 * EmptyRows decides which attributes are listed, and the functions for instances and symbols fill
 * in the present values. Writing back compares each row with the record and touches only what
 * differs, so the result tells whether anything was changed. DeriveAttributeRows uses the same
 * write on a copy to find out what the edited rows would lead to.
 */
#include "symbol/attributes/attribute_rows.h"

#include "base/sort.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/attributes/derived_attributes.h"

namespace vorna {
namespace {

using enum AttributeId;

// What the editors list outside the project modes.
constexpr AttributeId kInstanceIds[] = {Prefix, InstName,  SpiceModel, Value,
                                        Value2, SpiceLine, SpiceLine2};
constexpr AttributeId kSymbolIds[] = {Prefix,    SpiceModel, Value,       Value2,
                                      SpiceLine, SpiceLine2, Description, ModelFile};
constexpr AttributeId kWindowIds[] = {InstName, Type,      SpiceModel, Value,
                                      Value2,   SpiceLine, SpiceLine2};

/// The usual attributes or, in a project mode, all of the table that suit.
std::vector<AttributeRow> EmptyRows(bool inProjectMode, std::span<const AttributeId> usual,
                                    bool (*suits)(const AttributeInfo&)) {
    std::vector<AttributeRow> rows;
    if (!inProjectMode) {
        for (const AttributeId id : usual) rows.push_back({id});
        return rows;
    }
    for (const AttributeInfo& info : AttributeTable()) {
        if (!info.name.empty() && suits(info)) {
            // An attribute without a help text counts as rare, and the list hides it while it has
            // no value.
            rows.push_back({.id = info.id, .isRare = info.help.empty()});
        }
    }
    return rows;
}

int CompareCells(std::string_view a, std::string_view b) {
    // Exactly one of the texts is empty here, and that one goes last. Two empty texts fall through
    // and compare as equal.
    if (a.empty() != b.empty()) return a.empty() ? 1 : -1;
    return CompareNoCase(a, b);
}

bool RemoveAttribute(std::vector<Attribute>& attributes, AttributeId id) {
    return std::erase_if(attributes, [id](const Attribute& entry) { return entry.id == id; }) > 0;
}

bool ApplyRow(const AttributeRow& row, SymbolInstance& instance) {
    const bool valueChanged = row.value != InstanceAttributeText(instance, row.id);
    const bool visibilityChanged = row.visible != IsInstanceAttributeVisible(instance, row.id);
    if (!valueChanged && !visibilityChanged) return false;
    // An emptied attribute that the symbol lacks needs no entry, so it is removed. If the symbol
    // has it, an empty entry must stay, or the instance would inherit the symbol's value again.
    // Making an empty row visible therefore changes nothing when the symbol lacks the attribute
    // and the instance has no entry for it.
    if (row.value.empty() && instance.symbol && !FindSymbolAttribute(*instance.symbol, row.id)) {
        return RemoveAttribute(instance.attributes, row.id);
    }

    const AttributeWindow* present = FindAttributeWindow(instance, row.id);
    AttributeWindow window = present ? *present : AttributeWindow{};
    // An instance without a window of its own starts from a default one, whose visibility can
    // differ from the row's even if the user did not touch it. The second test brings it in line
    // when only the value was edited.
    if (visibilityChanged || row.visible != window.IsVisible()) {
        window.justification =
            row.visible ? SymbolWindowJustification(instance, row.id) : Justification::Invisible;
    }
    SetInstanceAttributeWindow(instance, row.id, window);
    if (valueChanged) SetInstanceAttribute(instance, row.id, row.value);
    return true;
}

}  // namespace

// The text can be a view into the row itself, so it holds only until the row is changed or moved.
std::string_view CellText(const AttributeRow& row, AttributeColumn column) {
    switch (column) {
        case AttributeColumn::Name: return AttributeName(row.id);
        case AttributeColumn::Value: return row.value;
        case AttributeColumn::Derived: return row.derived;
        case AttributeColumn::Visible: break;
    }
    // Hidden rows give an empty text, which CompareCells puts last, so sorting by this column
    // brings the visible ones to the top.
    return row.visible ? "x" : "";
}

std::string_view AttributeDescription(AttributeId id, bool inProjectMode) {
    if (!inProjectMode) return AttributeNetlistHelp(id);
    const std::string_view help = AttributeHelpText(id);
    return help.empty() ? "(This attribute is not used by Wendril)" : help;
}

void SortAttributeRows(std::span<AttributeRow> rows, AttributeColumn column) {
    SortArray(rows, [column](const AttributeRow& a, const AttributeRow& b) {
        int order = 0;
        // The key counts down through the enum to Name. Sorting by Derived compares the derived
        // texts, on a tie the values, and then the names, so the order of AttributeColumn matters.
        for (int key = static_cast<int>(column); key >= 0 && order == 0; --key) {
            order =
                CompareCells(CellText(a, AttributeColumn(key)), CellText(b, AttributeColumn(key)));
        }
        return order;
    });
}

std::vector<AttributeRow> InstanceAttributeRows(const SymbolInstance& instance,
                                                bool inProjectMode) {
    auto rows = EmptyRows(inProjectMode, kInstanceIds, [](const AttributeInfo& info) {
        return info.editable || info.windowNumber >= 0;
    });
    for (AttributeRow& row : rows) {
        row.value = InstanceAttributeText(instance, row.id);
        row.visible = IsInstanceAttributeVisible(instance, row.id);
        // Every id in kInstanceIds has to be in the attribute table for this lookup.
        row.editable = FindAttributeInfo(row.id)->editable;
    }
    return rows;
}

bool ApplyAttributeRows(std::span<const AttributeRow> rows, SymbolInstance& instance) {
    bool changed = false;
    // The |= calls ApplyRow for each row; a short-circuiting || would stop writing after the first
    // change.
    for (const AttributeRow& row : rows) changed |= ApplyRow(row, instance);
    return changed;
}

// The instance is taken by value, so the rows are applied to a copy. All of them are applied
// before the first result is read, as one attribute's text may depend on another's.
void DeriveAttributeRows(std::span<AttributeRow> rows, SymbolInstance instance,
                         const ModelContext& model) {
    ApplyAttributeRows(rows, instance);
    ComputeDerivedAttributes(instance, model);
    for (AttributeRow& row : rows) {
        row.derived = EffectiveAttributeText(instance, row.id, model.settings);
    }
}

std::vector<AttributeRow> SymbolAttributeRows(const SymbolDef& symbol, bool inProjectMode) {
    auto rows = EmptyRows(inProjectMode, kSymbolIds,
                          [](const AttributeInfo& info) { return info.id >= Value; });
    for (AttributeRow& row : rows) {
        row.value = SymbolAttributeText(symbol, row.id);
        // A visible attribute is listed even when it is empty.
        if (IsSymbolAttributeVisible(symbol, row.id)) row.isRare = false;
    }
    return rows;
}

bool ApplyAttributeRows(std::span<const AttributeRow> rows, SymbolDef& symbol) {
    bool changed = false;
    for (const AttributeRow& row : rows) {
        if (row.value == SymbolAttributeText(symbol, row.id)) continue;
        changed = true;
        if (!row.value.empty()) {
            SetSymbolAttribute(symbol, row.id, row.value);
        } else if (IsSymbolAttributeVisible(symbol, row.id)) {
            // The entry of a visible attribute stays and loses only its value, so the rest of what
            // it holds is kept. A hidden one is removed whole.
            std::ranges::find(symbol.attributes, row.id, &Attribute::id)->value.reset();
        } else {
            RemoveAttribute(symbol.attributes, row.id);
        }
    }
    return changed;
}

std::vector<AttributeRow> WindowAttributeRows(bool inProjectMode) {
    // The values stay empty, so the list shows the rare ones among these only after SetListAll.
    return EmptyRows(inProjectMode, kWindowIds,
                     [](const AttributeInfo& info) { return info.windowNumber >= 0; });
}

}  // namespace vorna
