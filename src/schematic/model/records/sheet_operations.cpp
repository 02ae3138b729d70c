/*
 * Edits a sheet in memory by changing its lists and instances directly. Moves, turns and deletions
 * leave derived members such as bounds, pin nets and junctions as they were, so a caller that
 * needs them must have the sheet normalized afterwards. Both ways of deleting records go through
 * ForEachItemList, so they cover the lists named there.
 */
#include "schematic/model/records/sheet_operations.h"

#include <map>

#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"

namespace vorna {
namespace {

// Jumpers are tested first because they own the J; a JFET, whose device letter is J, is numbered
// among the transistors as Q.
char AnnotationLetter(const SymbolInstance& instance) {
    if (IsJumper(instance)) return 'J';
    switch (const char letter = InstanceDeviceLetter(instance)) {
        case '\0': return 'X';
        case 'J':
        case 'M': return 'Q';
        case 'X': return 'U';
        default: return letter;
    }
}

}  // namespace

Sheet CopySheet(const Sheet& source) {
    Sheet copy = source;
    for (SymbolInstance& instance : copy.instances) {
        instance.runPinData.clear();
        instance.runNotes.clear();
    }
    return copy;
}

void PlaceInstance(SymbolInstance& instance, Point origin, Orientation orientation) {
    instance.transform = {orientation, origin};
}

void MirrorInstance(SymbolInstance& instance) {
    instance.transform.orientation = Mirrored(instance.transform.orientation);
}

void RotateInstance(SymbolInstance& instance) {
    instance.transform.orientation = Rotated(instance.transform.orientation);
}

bool DeleteSheetItem(Sheet& sheet, const void* record) {
    bool deleted = false;
    ForEachItemList(sheet, [&](auto& items) {
        const auto item =
            std::ranges::find_if(items, [&](const auto& other) { return &other == record; });
        if (item == items.end()) return;
        // Erasing moves the later records of the list down, so the address may then belong to the
        // next one, and a second call with it would delete that too.
        items.erase(item);
        deleted = true;
    });
    return deleted;
}

void DeleteMarkedItems(Sheet& sheet, bool EditMarks::*mark) {
    ForEachItemList(sheet, [&](auto& items) {
        std::erase_if(items, [&](const auto& item) { return item.marks.*mark; });
    });
}

void DropEmptyTexts(Sheet& sheet) {
    std::erase_if(sheet.texts, [](const SchematicText& text) { return text.text.empty(); });
}

void ShowHiddenTexts(Sheet& sheet) {
    for (SchematicText& text : sheet.texts) {
        if (!IsVisible(text.justification)) text.justification = Justification::Left;
    }
}

bool HasMissingSymbols(const Sheet& sheet) {
    return !std::ranges::all_of(sheet.instances, &SymbolInstance::symbol);
}

void ReannotateInstances(Sheet& sheet) {
    std::map<char, int> lastNumbers;
    for (SymbolInstance& instance : sheet.instances) {
        // An instance without its symbol keeps its name and uses up no number.
        if (!instance.symbol) continue;
        const char letter = AnnotationLetter(instance);
        // Kinds that share a letter share a count: a JFET, a resistor and a MOSFET become Q1, R1
        // and Q2.
        SetInstanceName(instance, letter + std::to_string(++lastNumbers[letter]));
    }
}

}  // namespace vorna
