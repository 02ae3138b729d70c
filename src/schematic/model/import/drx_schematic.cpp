/*
 * Converts a text schematic of the older editor into a Sheet. DrxSchematicReader goes through the
 * lines once; the latest '@' header decides how a line is parsed, and detail lines apply to the
 * port or part added last, so the order of the lines matters. Library names found on the way go
 * into the DrxLibraries that the translation step then searches. ConvertDrxSchematic runs the
 * reader, translates the symbols that have no file, and only then resolves symbols and rebuilds
 * connections. DrxTextVersion stands apart and looks only at the head of a file.
 */
#include "schematic/model/import/drx_schematic.h"

#include <cmath>

#include "base/file.h"
#include "base/number_parse.h"
#include "base/path.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/files/symbol_text.h"
#include "schematic/model/import/drx_libraries.h"
#include "schematic/model/import/drx_symbol.h"
#include "schematic/model/import/drx_syntax.h"
#include "schematic/model/layout/window_placement.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/symbol_loader.h"
#include "schematic/model/library/symbol_table.h"
#include "schematic/model/model_host.h"
#include "schematic/model/nets/normalize.h"
#include "schematic/model/records/sheet_operations.h"

namespace vorna {
namespace {

constexpr std::size_t kVersionLineLimit = 4096;

struct OrientationLetter {
    char letter;
    Orientation orientation;
};

// Case matters: the lower-case letters are plain rotations and the upper-case ones are mirrored. A
// letter that is not listed gives R0.
constexpr OrientationLetter kOrientations[] = {
    {'d', Orientation::R90},  {'u', Orientation::R180}, {'v', Orientation::R270},
    {'H', Orientation::M0},   {'D', Orientation::M90},  {'U', Orientation::M180},
    {'V', Orientation::M270},
};

Orientation OrientationOfLetter(char letter) {
    for (const auto& [known, orientation] : kOrientations) {
        if (known == letter) return orientation;
    }
    return Orientation::R0;
}

Point GridPoint(int x, int y) {
    return {DrxGridToSheet(x), DrxGridToSheet(y)};
}

bool IsEndOfEmbeddedSymbol(std::string_view line) {
    // The prefix match guarantees four characters, so line[4] is read only when there is a fifth.
    // "*end" and "*end R" close a symbol, "*ends" does not.
    return HasPrefixNoCase("*end", line) && (line.size() == 4 || IsBlank(line[4]));
}

// Keeps a view of the text and references to the libraries and the context, so all of them must
// outlive the reader. The section, the open port or part and a pending text carry over from line
// to line.
class DrxSchematicReader {
public:
    DrxSchematicReader(std::string_view text, DrxLibraries& libraries, const ModelContext& context)
        : text_(text), libraries_(libraries), context_(context) {}

    /// Reads every line after the first.
    void Read(Sheet& sheet) {
        std::string_view cursor = text_;
        NextLine(cursor);
        while (!cursor.empty()) {
            const std::string_view line = NextLine(cursor);
            if (line.starts_with('@')) {
                StartSection(line);
            } else if (section_ == Section::Parts && HasPrefixNoCase("*symbol ", line)) {
                // Only the header line is passed on, because the conversion looks the symbol up in
                // the whole text. The loop below then skips the body up to its "*end" line, which
                // would otherwise be read as parts and attributes.
                ReadEmbeddedSymbol(line, sheet);
                while (!cursor.empty() && !IsEndOfEmbeddedSymbol(NextLine(cursor))) continue;
            } else {
                ReadLine(line, sheet);
            }
        }
    }

private:
    enum class Section { None, Libraries, Ports, Parts, Connections, Graphics, Ignored };

    struct SectionName {
        std::string_view name;
        Section section;
    };

    // The ignored sections have to be listed too: an '@' line that matches no entry leaves the
    // current section in force, and its lines would be parsed as that section's.
    static constexpr SectionName kSections[] = {
        {"@libraries", Section::Libraries}, {"@ports", Section::Ports},
        {"@parts", Section::Parts},         {"@conn", Section::Connections},
        {"@graphics", Section::Graphics},   {"@analysis", Section::Ignored},
        {"@targets", Section::Ignored},     {"@attributes", Section::Ignored},
        {"@translators", Section::Ignored}, {"@setup", Section::Ignored},
        {"@index", Section::Ignored},       {"@status", Section::Ignored},
        {"@junction", Section::Ignored},
    };

    void StartSection(std::string_view line) {
        for (const auto& [name, section] : kSections) {
            if (HasPrefixNoCase(name, line)) {
                section_ = section;
                // A polyline must not run on from one section into the next.
                shapes_.EndPolyline();
                return;
            }
        }
    }

    void ReadLine(std::string_view line, Sheet& sheet) {
        switch (section_) {
            case Section::Libraries: ReadLibrary(line); break;
            case Section::Ports: ReadPort(line, sheet); break;
            case Section::Parts: ReadPart(line, sheet); break;
            case Section::Connections: ReadWire(line, sheet); break;
            case Section::Graphics: ReadGraphic(line, sheet); break;
            case Section::None:
            case Section::Ignored: break;
        }
    }

    void ReadLibrary(std::string_view line) {
        // An entry may carry a comment in brackets, so "analog[std]" gives "analog". These names
        // are added before the ini file is read and are therefore searched first.
        const std::string_view name = TrimBlanks(line.substr(0, line.find('[')));
        if (!name.empty()) libraries_.names.emplace_back(name);
    }

    void ReadPort(std::string_view line, Sheet& sheet) {
        if (const std::optional<std::string_view> rest = AfterDrxKeyword(line, "port ")) {
            DrxFields fields(*rest);
            const bool numbered = fields.SkipInteger();
            const std::string_view name = fields.Word();
            const std::optional<int> x = fields.Integer();
            const std::optional<int> y = fields.Integer();
            if (!numbered || !y) return;
            const bool isGround = EqualsNoCase(name, "agnd") || EqualsNoCase(name, "GND_ANALOG");
            // For "port 3 offpage 10 20" the number is skipped, the name is "offpage" and the flag
            // at grid point (10, 20) becomes bidirectional. "agnd" gives a flag named "0" without
            // a port kind.
            const bool isPort = EqualsNoCase(name, "offpage") || EqualsNoCase(name, "interface") ||
                                HasPrefixNoCase("IF_", name);
            sheet.flags.push_back({.position = GridPoint(*x, *y),
                                   .name = isGround ? "0" : MakeDrxPinName(name),
                                   .portKind = isPort ? PortKind::BiDir : PortKind::None});
            // From here on there is a last flag, which is what lets the label lines below use
            // back().
            portIsOpen_ = true;
        } else if (line.starts_with('a') && portIsOpen_) {
            if (const std::optional<std::string_view> label = PortLabel(line))
                sheet.flags.back().name = MakeDrxPinName(*label);
        }
    }

    /// The label of an "a %d %s %d %d %d %d %s %d LABEL=name" line.
    static std::optional<std::string_view> PortLabel(std::string_view line) {
        DrxFields fields(line.substr(1));
        // Each call consumes one field, and && stops at the first that fails, so the order must
        // follow the line's format. In "a 0 s 1 2 3 4 hln 100 LABEL=OUT" eight fields go by and
        // "LABEL=OUT" is left, which gives "OUT".
        const bool matches = fields.SkipInteger() && !fields.Word().empty() &&
                             fields.SkipInteger() && fields.SkipInteger() && fields.SkipInteger() &&
                             fields.SkipInteger() && !fields.Word().empty() && fields.SkipInteger();
        const std::optional<std::string_view> label =
            AfterDrxKeyword(TrimLeadingBlanks(fields.Rest()), "LABEL=");
        if (!matches || !label) return std::nullopt;
        std::string_view value = *label;
        const std::string_view name = NextWord(value);
        if (name.empty()) return std::nullopt;
        return name;
    }

    void ReadPart(std::string_view line, Sheet& sheet) {
        std::optional<std::string_view> rest = AfterDrxKeyword(line, "part ");
        if (!rest) rest = AfterDrxKeyword(line, "block ");
        // A part or block line opens an instance, and the other lines are attributes of the last
        // one opened. Attribute lines that come before the first instance are dropped.
        if (rest) {
            ReadInstance(*rest, sheet);
        } else if (instanceIsOpen_) {
            ReadInstanceAttribute(line, sheet.instances.back());
        }
    }

    /// "%*d name x y orientation"
    void ReadInstance(std::string_view text, Sheet& sheet) {
        DrxFields fields(text);
        const bool numbered = fields.SkipInteger();
        const std::string_view name = fields.Word();
        const std::optional<int> x = fields.Integer();
        const std::optional<int> y = fields.Integer();
        const std::optional<char> letter = fields.Character();
        if (!numbered || name.empty() || !y || !letter) return;
        // The name becomes a path in the translated directory, without extension.
        // TranslateMissingSymbols later recognizes the symbols it has to deal with by that
        // directory.
        SymbolInstance instance{.symbolName = TranslatedSymbolName(name)};
        PlaceInstance(instance, GridPoint(*x, *y), OrientationOfLetter(*letter));
        sheet.instances.push_back(std::move(instance));
        instanceIsOpen_ = true;
    }

    void ReadInstanceAttribute(std::string_view line, SymbolInstance& instance) {
        const std::optional<DrxAttributeLine> attribute =
            ParseDrxAttributeLine(line, justification_);
        if (!attribute) return;
        const std::string_view name = attribute->name;
        // Attributes other than those named below are dropped, along with their windows. "value",
        // "dc" and "tran" share one target, so the last that is not empty wins.
        std::optional<AttributeId> id;
        if (EqualsNoCase(name, "refdes")) {
            id = AttributeId::InstName;
        } else if (EqualsNoCase(name, "value") || EqualsNoCase(name, "dc") ||
                   EqualsNoCase(name, "tran")) {
            id = AttributeId::Value;
        } else if (EqualsNoCase(name, "model")) {
            id = AttributeId::SpiceModel;
        }
        if (!id) return;
        // An empty "dc" or "tran" must not wipe out a value set by an earlier line. The window is
        // still placed, since the line gives its position either way.
        if (*id != AttributeId::Value || !attribute->value.empty())
            SetInstanceAttribute(instance, *id, attribute->value);
        SetInstanceWindowByNumber(instance, AttributeWindowNumber(*id),
                                  {attribute->position, justification_});
    }

    /// Writes the symbol defined here beside the schematic, for the last part to use.
    void ReadEmbeddedSymbol(std::string_view line, Sheet& sheet) {
        DrxFields fields(line.substr(std::string_view("*symbol ").size()));
        const std::string_view name = fields.Word();
        const std::optional<std::string> fileName = DrxSymbolFileName(name);
        // Without a usable file name nothing is written, and the last part keeps the symbol name
        // it had.
        if (!fileName) {
            context_.host.ShowMessage("Trouble creating file block symbol file for " +
                                      std::string(name));
            return;
        }
        SymbolDef symbol;
        symbol.type = SymbolType::Block;
        // The whole text is passed, not the lines after the header; the symbol is picked out by
        // its name.
        ConvertDrxSymbol(text_, name, symbol);
        ApplyDrxTemplatePinOrder(symbol);
        const fs::path file = JoinPath(libraries_.schematicDirectory, *fileName, ".asy");
        try {
            SaveFile(file, WriteSymbolText(symbol));
            // The file has just been overwritten, so a symbol already in the table under this path
            // is opened again rather than left with its old contents.
            if (context_.symbols.Find(file)) OpenSymbolFile(file, context_);  // Sheets follow.
        } catch (const FileError&) {
            context_.host.ShowMessage("Trouble creating file block symbol file for " +
                                      std::string(name));
        }
        // The definition follows the part it belongs to. Since the file lies in the schematic's
        // directory, TranslateMissingSymbols finds it there and does not search the libraries for
        // it.
        if (!sheet.instances.empty())
            sheet.instances.back().symbolName = TranslatedSymbolName(name);
    }

    void ReadWire(std::string_view line, Sheet& sheet) {
        if (!line.starts_with('s')) return;
        DrxFields fields(line.substr(1));
        const std::optional<int> x1 = fields.Integer();
        const std::optional<int> y1 = fields.Integer();
        const std::optional<int> x2 = fields.Integer();
        const std::optional<int> y2 = fields.Integer();
        // A wire needs all four numbers; "s 10 20 30 20" is a wire from grid point (10, 20) to
        // (30, 20), and a line with fewer is dropped.
        if (x1 && y1 && x2 && y2) sheet.wires.push_back({GridPoint(*x1, *y1), GridPoint(*x2, *y2)});
    }

    void ReadGraphic(std::string_view line, Sheet& sheet) {
        // A text takes two lines, the first giving its position and the second its words. This
        // test must precede the others, or words that look like a shape would be drawn as one. A
        // blank second line drops the text but still ends the wait.
        if (pendingText_) {
            const std::string_view text = TrimBlanks(line);
            if (!text.empty()) {
                sheet.texts.push_back({.position = *pendingText_,
                                       .justification = Justification::None,
                                       .text = std::string(text)});
            }
            pendingText_.reset();
            return;
        }
        if (shapes_.Read(line, sheet)) return;
        const std::optional<std::string_view> rest = AfterDrxKeyword(line, "t ");
        if (!rest) return;
        DrxFields fields(*rest);
        // Two words and a number precede the position and two more numbers must follow it. "t 5 r
        // 9 40 60 80 70" places the text at graphic point (40, 60), which has its own conversion,
        // separate from that of grid points.
        fields.Word();
        fields.Word();
        if (!fields.SkipInteger()) return;
        const std::optional<int> x = fields.Integer();
        const std::optional<int> y = fields.Integer();
        if (x && y && fields.SkipInteger() && fields.SkipInteger())
            pendingText_ = Point{DrxGraphicToSheet(*x), DrxGraphicToSheet(*y)};
    }

    /// The path of the translated symbol of that name; a name that cannot be a file name keeps
    /// only its last component and is looked for like any other.
    std::string TranslatedSymbolName(std::string_view name) const {
        const std::optional<std::string> fileName = DrxSymbolFileName(name);
        if (!fileName) return std::string(BareName(name));
        return (libraries_.translatedDirectory / *fileName).string();
    }

    std::string_view text_;
    DrxLibraries& libraries_;
    const ModelContext& context_;
    Section section_ = Section::None;
    Justification justification_ = Justification::Left;
    DrxShapeReader shapes_{2};
    std::optional<Point> pendingText_;
    bool portIsOpen_ = false;
    bool instanceIsOpen_ = false;
};

/// Translates each symbol that the sheet uses and that has no file yet.
void TranslateMissingSymbols(const Sheet& sheet, const DrxLibraries& libraries,
                             const ModelContext& context) {
    for (const SymbolInstance& instance : sheet.instances) {
        const fs::path path = PathFromText(instance.symbolName);
        if (path.parent_path() != libraries.translatedDirectory) continue;  // A refused name.
        // The whole last component is taken, not the stem, so a name with a dot such as "LM7.5" is
        // not cut short.
        const std::string name = path.filename().string();
        // A file in the schematic's directory takes precedence, which covers the embedded blocks.
        // A symbol used by several instances is translated for the first, and the rest find the
        // file it made.
        if (FindFile(JoinPath(libraries.schematicDirectory, name, ".asy")) ||
            FileExists(JoinPath(libraries.translatedDirectory, name, ".asy"))) {
            continue;
        }
        TranslateMissingDrxSymbol(
            libraries, name, JoinPath(libraries.translatedDirectory, name, ".asy"), context.host);
    }
}

}  // namespace

int DrxTextVersion(const fs::path& file) {
    std::string head;
    try {
        // The version stands on the first line, so a large file need not be read in full to be
        // recognized.
        head = ReadFile(file, kVersionLineLimit);
    } catch (const FileError&) {
        return 0;
    }
    std::string_view cursor = head;
    std::string_view line = NextLine(cursor);
    // 0 means that the file is not one of this format or cannot be read. The 8 removed below is
    // the length of "*version".
    if (!line.starts_with("*version")) return 0;
    line.remove_prefix(8);
    const std::optional<double> version = ReadDouble(line);
    line = TrimLeadingBlanks(line);
    // The number must start with a digit, so a signed one is refused.
    if (!version || line.empty() || !IsDigit(line.front())) return 0;
    // The result is ten times the version, so "*version 6.3" gives 63. The small addition keeps a
    // product that falls just short of a whole number from being cut to the one below.
    return static_cast<int>(*version * 10 + 0.000001);
}

std::optional<Sheet> ConvertDrxSchematic(const fs::path& directory, const fs::path& file,
                                         const ModelContext& context) {
    std::string text;
    try {
        text = ReadFile(file);
    } catch (const FileError&) {
        return std::nullopt;
    }
    DrxLibraries libraries{.schematicDirectory = directory,
                           .translatedDirectory = TranslatedSymbolsDirectory(context)};
    Sheet sheet;
    sheet.path = file;
    sheet.fromFile = true;
    DrxSchematicReader(text, libraries, context).Read(sheet);
    // A sheet without parts needs no libraries, so the user is not asked for an ini file or told
    // that libraries are missing.
    if (!sheet.instances.empty()) {
        ReadDrxLibraryIni(libraries, context);
        TranslateMissingSymbols(sheet, libraries, context);
    }
    // The translated files must exist by now, because this step looks the symbols up. The removal
    // at the end depends on it in turn, since it judges by the resolved symbol.
    ResolveSheetSymbols(sheet, directory, context);
    ResolveInstanceWindows(sheet);
    RebuildConnections(sheet, context);
    RemovePinlessInstances(sheet);
    return sheet;
}

void RemovePinlessInstances(Sheet& sheet) {
    std::erase_if(sheet.instances, [](const SymbolInstance& instance) {
        // An instance whose symbol was not found has a null symbol and stays on the sheet. The
        // erasure shifts the instances behind it, so pointers and indices into the vector do not
        // survive this call.
        return instance.symbol && instance.symbol->pins.empty();
    });
}

}  // namespace vorna
