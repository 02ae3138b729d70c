/*
 * Writes a Sheet as text that SchematicReader can read back. The heading comes first, then wiring,
 * instances, texts and shapes, all collected in one RecordWriter. An instance's WINDOW and SYMATTR
 * lines directly follow its SYMBOL line, because the reader gives them to the last symbol it met.
 */
#include <unordered_map>

#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/files/demo_header.h"
#include "schematic/model/files/escapes.h"
#include "schematic/model/files/record_lines.h"
#include "schematic/model/files/schematic_text.h"
#include "schematic/model/library/file_search.h"

namespace vorna {
namespace {

void WriteWiring(RecordWriter& out, const Sheet& sheet) {
    for (const Wire& wire : sheet.wires) out.Line("WIRE {} {}", wire.p1, wire.p2);
    for (const NetFlag& flag : sheet.flags) {
        out.Line("FLAG {} {}", flag.position, flag.name);
        // The port repeats the flag's position, by which the reader finds its flag again.
        if (flag.IsPort()) out.Line("IOPIN {} {}", flag.position, PortKindName(flag.portKind));
    }
    for (const BusTap& tap : sheet.busTaps) out.Line("BUSTAP {} {}", tap.p1, tap.p2);
}

/// True when the window shows elsewhere than the symbol's, or hides what the symbol shows.
bool WindowDiffers(const Attribute& attribute, const SymbolDef& symbol) {
    // A visible window is written if it does not match the symbol's. A hidden one is written only
    // where the symbol shows the attribute, since otherwise hidden is already the outcome.
    return attribute.window.IsVisible()
               ? !SymbolWindowMatches(symbol, attribute.window, attribute.id)
               : IsSymbolAttributeVisible(symbol, attribute.id);
}

void WriteAttributeDifferences(RecordWriter& out, const SymbolInstance& instance) {
    // The caller must have skipped instances without a symbol; the pointer is not tested here.
    const SymbolDef& symbol = *instance.symbol;
    for (const Attribute& attribute : instance.attributes) {
        if (IsNamedAttributeId(attribute.id) && WindowDiffers(attribute, symbol))
            out.Window(attribute);
    }
    for (const Attribute& attribute : instance.attributes) {
        // An entry without a value stands for the symbol's, and must read back as that.
        if (!IsNamedAttributeId(attribute.id) || !attribute.value) continue;
        const std::string& value = *attribute.value;
        // A value that differs from the symbol's only in case counts as the same and is not
        // written.
        if (EqualsNoCase(value, SymbolAttributeText(symbol, attribute.id))) continue;
        // An empty value that overrides a symbol's text is written as two quotes, which the reader
        // turns back into an empty value.
        out.Line("SYMATTR {} {}", AttributeName(attribute.id), value.empty() ? "\"\"" : value);
    }
}

void WriteInstances(RecordWriter& out, const Sheet& sheet, const SymbolTable& symbols) {
    // The keys are views of names held by the sheet, which is not changed while the map lives.
    // Instances with the same symbol share one converted name.
    std::unordered_map<std::string_view, std::string> storedNames;
    for (const SymbolInstance& instance : sheet.instances) {
        if (!instance.symbol) continue;
        std::string& name = storedNames[instance.symbolName];
        if (name.empty()) name = EscapeName(SymbolNameForFile(instance.symbolName, symbols));
        out.Line("SYMBOL {} {} {}", name, instance.transform.origin,
                 OrientationName(instance.transform.orientation));
        WriteAttributeDifferences(out, instance);
    }
}

void WriteTexts(RecordWriter& out, const Sheet& sheet, Descriptions descriptions) {
    for (const SchematicText& text : sheet.texts) {
        const bool mark =
            descriptions == Descriptions::MarkModified && IsDescribedHeaderText(text.text);
        const std::string content = mark ? MarkDescriptionModified(text.text) : text.text;
        // The marker is written for comments too, so the reader need not guess: a comment ".op" is
        // stored as ";.op" and comes back as a comment.
        out.Text(text, (text.isDirective ? '!' : ';') + EscapeText(content));
    }
}

}  // namespace

std::string_view PortKindName(PortKind kind) {
    constexpr std::string_view kNames[] = {"", "In", "Out", "BiDir"};
    // The names must stand in the order of the PortKind values, which serve as the index.
    return kNames[static_cast<int>(kind)];
}

std::string WriteSchematicText(const Sheet& sheet, const ModelContext& context,
                               Descriptions descriptions) {
    RecordWriter out;
    out.Line("Version 4");
    out.Line("SHEET 1 {} {}", sheet.width, sheet.height);
    WriteWiring(out, sheet);
    WriteInstances(out, sheet, context.symbols);
    WriteTexts(out, sheet, descriptions);
    out.Shapes(sheet);
    return out.TakeText();
}

}  // namespace vorna
