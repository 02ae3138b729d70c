/*
 * Finds the inductors that K statements couple and gives those still drawn with the plain symbol
 * the dotted one. The names are gathered anew from the sheet's directive texts at each call, so
 * nothing has to be kept up to date between edits. They are views into those texts, which must
 * stay unchanged while the set is in use.
 */
#include "schematic/model/nets/coupled_inductors.h"

#include <set>

#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/symbol_loader.h"

namespace vorna {
namespace {

constexpr std::string_view kPlainInductor = "ind";
constexpr std::string_view kCoupledInductor = "ind2";

/// True when the line is that dot command, be it active or set aside with "," or "..".
bool IsCommand(std::string_view command, std::string_view line) {
    // ".." has to be tried before ".", or "..subckt" would lose one dot and ".subckt" would not
    // match the command.
    for (const std::string_view marker : {"..", ".", ","}) {
        if (line.starts_with(marker)) return HasPrefixNoCase(command, line.substr(marker.size()));
    }
    return false;
}

std::set<std::string_view, LessNoCase> CoupledInductorNames(const Sheet& sheet) {
    std::set<std::string_view, LessNoCase> names;
    // The depth carries over from one text to the next, so a definition may span several
    // directives.
    int depth = 0;
    for (const SchematicText& text : sheet.texts) {
        if (!text.isDirective) continue;
        for (std::string_view line : SplitLines(text.text)) {
            line = TrimLeadingBlanks(line);
            if (IsCommand("subckt", line)) ++depth;
            // A stray "ends" leaves the depth at 0 instead of making it negative.
            if (IsCommand("ends", line) && depth > 0) --depth;
            if (depth > 0 || !HasPrefixNoCase("K", NextWord(line))) continue;
            // NextWord takes each word off the line, so "K1 L1 L2 0.9" yields L1 and L2 and stops
            // at 0.9.
            for (auto word = NextWord(line); HasPrefixNoCase("L", word); word = NextWord(line)) {
                names.insert(word);
            }
        }
    }
    return names;
}

bool IsPlainInductor(const SymbolInstance& instance, const SymbolTable& symbols) {
    if (EqualsNoCase(instance.symbolName, kPlainInductor)) return true;
    // The bare name is compared first, so the symbol table is consulted only for likely
    // candidates.
    return EqualsNoCase(BareName(instance.symbolName), kPlainInductor) &&
           EqualsNoCase(SymbolNameForFile(instance.symbolName, symbols), kPlainInductor);
}

}  // namespace

bool MarkCoupledInductors(Sheet& sheet, const ModelContext& context) {
    const auto coupled = CoupledInductorNames(sheet);
    const SymbolDef* dotted = nullptr;
    for (SymbolInstance& instance : sheet.instances) {
        if (!coupled.contains(InstanceName(instance))) continue;
        if (!IsPlainInductor(instance, context.symbols)) continue;
        if (!dotted) dotted = FindSymbol(kCoupledInductor, {}, context);
        // Without the dotted symbol no instance has been touched yet, and the sheet stays as it
        // was.
        if (!dotted) break;
        instance.symbolName = kCoupledInductor;
        instance.symbol = dotted;
    }
    return dotted != nullptr;
}

bool IsInductorCoupled(const Sheet& sheet, std::string_view name) {
    return CoupledInductorNames(sheet).contains(name);
}

bool IsMutualInductanceLine(std::string_view text) {
    if (!HasPrefixNoCase("K", text)) return false;
    NextWord(text);
    return HasPrefixNoCase("L", NextWord(text));
}

}  // namespace vorna
