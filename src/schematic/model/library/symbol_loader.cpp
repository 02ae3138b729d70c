/*
 * Finds symbols by name, keeps one shared definition per file in the symbol table, and binds a
 * sheet's instances to them. ResolveSheetSymbols asks Resolve once per distinct name; Resolve goes
 * through FindSymbol, which locates the file, takes the table's entry or loads it, and in a
 * project may clear its Prefix. Loads end in SymbolTable::Store, which overwrites an existing
 * entry in place, so pointers held by instances stay valid and see the new content.
 */
#include "schematic/model/library/symbol_loader.h"

#include <set>

#include "base/path.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/files/symbol_text.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/symbol_table.h"
#include "schematic/model/model_host.h"

namespace vorna {
namespace {

/// The symbols between which the component dialogs switch a part.
constexpr std::string_view kCommonSymbols[] = {"cap",      "polcap", "diode", "zener", "Schottky",
                                               "varactor", "LED",    "ind",   "ind2"};

// Expects an upper-case letter, as the comparisons respect case. 1024 serves as no practical
// limit.
std::size_t MostPinsOfDevice(char letter) {
    const auto isOneOf = [&](std::string_view letters) {
        return letters.find(letter) != kNotFound;
    };
    if (!IsLetter(letter) || isOneOf("KNPXY")) return 1024;
    if (letter == 'A') return 8;
    if (isOneOf("EGMOQST")) return 4;
    return isOneOf("JUZ") ? 3 : 2;
}

/// In a project, a subcircuit symbol or one with too many pins for its device is a block if it has
/// a schematic.
bool IsProjectBlock(const SymbolDef& symbol, std::string_view name, const fs::path& directory,
                    const ModelContext& context) {
    const std::string_view prefix = SymbolPrefix(symbol);
    if (!context.InProjectMode() || symbol.pins.empty() || prefix.empty()) return false;
    const char letter = ToUpper(prefix.front());
    // An R with 3 pins exceeds its limit of 2 and qualifies; a Q with 4 doesn't exceed 4. X is
    // tested apart because its limit is 1024. The schematic is searched for last, only for symbols
    // that pass.
    return (letter == 'X' || symbol.pins.size() > MostPinsOfDevice(letter)) &&
           FindBlockSchematic(name, directory, context);
}

SymbolDef* LoadIntoTable(const fs::path& file, const ModelContext& context) {
    std::optional<SymbolDef> symbol = ReadSymbolFile(file, context);
    if (!symbol) return nullptr;
    SetSymbolAttribute(*symbol, AttributeId::Type, FoldedSymbolName(*symbol));
    return &context.symbols.Store(std::move(*symbol));
}

struct Resolution {
    const SymbolDef* symbol;
    std::string name;  ///< Under which it was found.
};

Resolution Resolve(const std::string& name, const fs::path& directory,
                   const ModelContext& context) {
    if (const SymbolDef* symbol = FindSymbol(name, directory, context)) return {symbol, name};
    // The bare name is tried only if it differs. When both fail, the original name is kept for the
    // message.
    const std::string bareName(BareName(name));
    const SymbolDef* symbol = bareName == name ? nullptr : FindSymbol(bareName, directory, context);
    return {symbol, symbol ? bareName : name};
}

}  // namespace

const SymbolDef* OpenSymbolFile(const fs::path& file, const ModelContext& context) {
    return LoadIntoTable(file, context);
}

const SymbolDef* FindSymbol(std::string_view name, const fs::path& directory,
                            const ModelContext& context) {
    const std::optional<fs::path> file = FindSymbolFile(name, directory, context);
    if (!file) return nullptr;
    SymbolDef* symbol = context.symbols.Find(*file);
    if (!symbol) symbol = LoadIntoTable(*file, context);
    // Checked at each call, not just after loading, because the answer depends on the directory.
    // The entry is shared, so a cleared Prefix shows in every sheet that uses it.
    if (symbol && IsProjectBlock(*symbol, name, directory, context)) {
        SetSymbolAttribute(*symbol, AttributeId::Prefix, "");
    }
    return symbol;
}

void ReloadSymbolsNamedLike(const fs::path& file, const ModelContext& context) {
    const std::string name = SymbolNameFromPath(file);
    // Paths are copied first, since Store writes into the entries being walked and may append to
    // the deque, which would invalidate the loop's iterators.
    std::vector<fs::path> files;
    for (const SymbolDef& entry : context.symbols.Entries()) {
        if (EqualsNoCase(SymbolNameFromPath(entry.path), name)) files.push_back(entry.path);
    }
    for (const fs::path& namesake : files) LoadIntoTable(namesake, context);
}

bool ResolveSheetSymbols(Sheet& sheet, const fs::path& directory, const ModelContext& context) {
    if (!context.InProjectMode()) {
        for (const std::string_view name : kCommonSymbols) FindSymbol(name, {}, context);
    }

    std::unordered_map<std::string, Resolution> resolved;
    std::set<std::string, LessNoCase> missing;
    std::string message = "Couldn't find symbol(s):";
    for (SymbolInstance& instance : sheet.instances) {
        const auto [entry, isNew] = resolved.try_emplace(instance.symbolName);
        // The key is the name as written, copied before the instance is renamed below, so later
        // instances with that spelling reuse the result, misses included.
        if (isNew) entry->second = Resolve(instance.symbolName, directory, context);
        instance.symbol = entry->second.symbol;
        instance.symbolName = entry->second.name;
        InheritSymbolAttributes(instance);
        if (!instance.symbol && missing.insert(instance.symbolName).second) {
            message += "\n   " + instance.symbolName + " ";
        }
    }
    if (!missing.empty()) context.host.ShowMessage(message);
    return !missing.empty();
}

}  // namespace vorna
