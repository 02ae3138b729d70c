/*
 * Reads symbols from text and writes them back. ReadSymbolFile loads the bytes and picks the
 * binary or the text reader; ReadSymbolText passes the lines to SymbolReader, which fills one
 * SymbolDef. PINATTR lines belong to the last PIN line, so the order of lines matters. Finish runs
 * once at the end to order, check and scale the pins, and moves the symbol out. WriteSymbolText
 * produces the same kinds of lines from a SymbolDef.
 */
#include "schematic/model/files/symbol_text.h"

#include "base/encoding.h"
#include "base/file.h"
#include "base/library_cipher.h"
#include "base/line_reader.h"
#include "base/number_parse.h"
#include "base/path.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/files/binary_symbol.h"
#include "schematic/model/files/record_lines.h"
#include "schematic/model/files/symbol_pins.h"
#include "schematic/model/files/version3.h"
#include "schematic/model/library/symbol_table.h"
#include "schematic/model/model_host.h"

namespace vorna {
namespace {

struct TypeSyntax {
    SymbolType type;
    std::string_view name;
    std::string_view abbreviation;  ///< Enough to recognise it; longer ones come first.
};

// The first entry whose abbreviation begins the word wins, so "CO" must stand before "C" and "GR"
// before "G". "COMPONENT" stops at "CO", while "CELL" passes it and is caught by "C".
constexpr TypeSyntax kTypes[] = {
    {SymbolType::Component, "COMPONENT", "CO"},
    {SymbolType::Graphic, "GRAPHIC", "GR"},
    {SymbolType::Block, "BLOCK", "B"},
    {SymbolType::Cell, "CELL", "C"},
    {SymbolType::Gate, "GATE", "G"},
    {SymbolType::Pin, "PIN", "P"},
    {SymbolType::Master, "MASTER", "M"},
};

/// Pin attributes that other tools write and that mean nothing here.
constexpr std::string_view kIgnoredPinAttributes[] = {
    "Polarity",     "Fanin",        "Fanout",       "SilosName",    "WireOr",       "XsimPinName",
    "PinNumber",    "PinGroup",     "LoadLow",      "DriveLow",     "OpenOK",       "VeriName",
    "LoadHigh",     "DriveHigh",    "VHDL_PinName", "VHDL_PinType", "VHDL_BusType", "VHDL_DefValue",
    "VHDL_PinConv", "VHDL_BusConv", "VHDL_PinUse",  "VeriOrder",    "ECLType",      "ComPinWidth",
};

class SymbolReader {
public:
    SymbolReader(const fs::path& path, const ModelContext& context) : context_(context) {
        symbol_.path = path;
    }

    // Shapes are tried first, then the keywords. A line that nothing accepts is shown to the user,
    // but reading goes on.
    void ReadLine(RecordLine line) {
        if (records_.ReadShape(line, symbol_)) return;
        if (const std::optional<int> version = ReadVersion(line)) {
            symbol_.version = *version;
        } else if (line.Is("SymbolType")) {
            ReadType(line.Word());
        } else if (line.Is("TEXT")) {
            records_.Add(RecordKind::Text, line, ReadTextFields(line), symbol_.texts);
        } else if (line.Is("WINDOW")) {
            ReadWindow(line);
        } else if (line.Is("SYMATTR")) {
            ReadAttribute(line);
        } else if (line.Is("PIN")) {
            ReadPin(line);
        } else if (line.Is("PINATTR")) {
            // Attributes after a malformed PIN line are dropped; otherwise they would change the
            // pin before it.
            if (pinIsOpen_) ReadPinAttribute(line, symbol_.pins.back());
        } else {
            context_.host.ShowMessage(fmt::format("Unknown symbol syntax: \"{}\"", line.Whole()));
        }
    }

    SymbolDef Finish() {
        // Malformed records are reported here, once reading is over, and not at the line where
        // they occur.
        for (const RecordKind kind : records_.Malformed()) {
            context_.host.ShowWarning(fmt::format("{} syntax problem", RecordKindName(kind)),
                                      symbol_.path);
        }
        // The steps depend on each other: default orders must exist before sorting, and both
        // renumbering and the check work on sorted pins.
        DefaultPinOrder(symbol_, context_);
        SortPinsByOrder(symbol_.pins);
        // In project mode a symbol from outside the library has its pins numbered by place, so
        // orders 2, 5, 5 become 1, 2, 3. The check that follows then finds neither gaps in the
        // orders given nor duplicates.
        if (context_.InProjectMode() && !context_.symbols.IsUnderLibrary(symbol_.path)) {
            RenumberPins(symbol_.pins);
        }
        CheckPinOrder(symbol_, context_);
        ScaleVersion3Symbol(symbol_);
        // Sides come last because they are found by comparing the final coordinates of pins and
        // shapes.
        ComputePinSides(symbol_);
        return std::move(symbol_);
    }

private:
    void ReadType(std::string_view word) {
        const auto syntax = std::ranges::find_if(kTypes, [&](const TypeSyntax& candidate) {
            return HasPrefixNoCase(candidate.abbreviation, word);
        });
        // An unknown word leaves the type as it was.
        if (syntax != std::end(kTypes)) symbol_.type = syntax->type;
    }

    void ReadWindow(RecordLine& line) {
        if (const std::optional<NumberedWindow> fields = ReadWindowFields(line)) {
            SetSymbolWindowByNumber(symbol_, fields->number, fields->window);
        }
    }

    void ReadAttribute(RecordLine& line) {
        const std::string_view name = line.Word();
        // The value is ignored before the name is looked at, so an unknown name with such a value
        // gives no warning.
        if (IsIgnoredAttributeValue(line.Rest())) return;
        if (const std::optional<AttributeId> id = AttributeIdFromName(name)) {
            SetSymbolAttribute(symbol_, *id, line.Rest());
        } else if (const int number = LeadingInteger(name); number > 0) {
            SetSymbolAttribute(symbol_, AttributeId{number}, line.Rest());
        } else {
            context_.host.ShowWarning("Unknown Symbol Attribute", std::string(name));
        }
    }

    void ReadPin(RecordLine& line) {
        // Designated initialisers are evaluated in the order written, which must match the order
        // of the fields in the line.
        SymbolPin pin{.position = line.Position(),
                      .justification = ParseJustification(line.Word()),
                      .labelOffset = line.Number()};
        // The result tells whether pins.back() is this pin, which the PINATTR lines that follow
        // rely on.
        pinIsOpen_ = records_.Add(RecordKind::Pin, line, std::move(pin), symbol_.pins);
    }

    void ReadPinAttribute(RecordLine& line, SymbolPin& pin) const {
        const std::string_view name = line.Word();
        // Pin attribute names are compared without regard to case, for the known and the ignored
        // ones alike.
        const auto isNamed = [&](std::string_view known) { return EqualsNoCase(name, known); };
        if (isNamed("PinName")) {
            pin.name = line.Rest();
        } else if (isNamed("SpiceOrder")) {
            pin.spiceOrder = LeadingInteger(line.Rest());
        } else if (std::ranges::none_of(kIgnoredPinAttributes, isNamed)) {
            context_.host.ShowWarning("Unknown Pin Attribute", std::string(line.Whole()));
        }
    }

    const ModelContext& context_;
    SymbolDef symbol_;
    RecordCollector records_;
    bool pinIsOpen_ = false;  ///< The last PIN line was sound, so PINATTR lines have an owner.
};

/// An instance's name and type are never the symbol's to store.
bool IsStoredValue(const Attribute& attribute) {
    // The comparison leaves out RefName itself and the ids below it. Empty values are left out as
    // well.
    return attribute.id > AttributeId::RefName && IsNamedAttributeId(attribute.id) &&
           attribute.value && !attribute.value->empty();
}

}  // namespace

SymbolDef ReadSymbolText(std::string_view text, const fs::path& path, const ModelContext& context) {
    const std::string latin1 = NormalizeMicroSigns(text);
    SymbolReader reader(path, context);
    LineReader lines(latin1);
    while (const std::optional<std::string_view> line = lines.ReadTextLine()) {
        // Comment lines and blank ones are dropped here, because ReadLine would report them as
        // unknown syntax.
        if (!line->starts_with('#') && !TrimBlanks(*line).empty())
            reader.ReadLine(RecordLine(*line));
    }
    return reader.Finish();
}

std::optional<SymbolDef> ReadSymbolFile(const fs::path& path, const ModelContext& context) {
    try {
        const std::string bytes = ReadFile(path);
        // The extension is tested first, so a .sym file goes to the binary reader without the test
        // for encrypted text.
        if (HasExtension(path, ".sym")) return ReadBinarySymbol(bytes, path, context);
        // Encrypted text and a file that cannot be read both give nothing, and no message is shown
        // here.
        if (IsEncryptedLibraryText(bytes)) return std::nullopt;
        return ReadSymbolText(bytes, path, context);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string WriteSymbolText(const SymbolDef& symbol) {
    RecordWriter out;
    out.Line("Version {}", symbol.version);
    out.Line("SymbolType {}", SymbolTypeName(symbol.type));
    out.Shapes(symbol);
    for (const SchematicText& text : symbol.texts) {
        // Unlike in a schematic, the text is written as it stands, without a marker or escapes,
        // just as ReadLine takes it.
        if (!text.text.empty()) out.Text(text, text.text);
    }
    for (const Attribute& attribute : symbol.attributes) {
        // Hidden windows are not written.
        if (attribute.window.IsVisible()) out.Window(attribute);
    }
    for (const Attribute& attribute : symbol.attributes) {
        if (!IsStoredValue(attribute)) continue;
        out.Line("SYMATTR {} {}", AttributeName(attribute.id), *attribute.value);
    }
    for (const SymbolPin& pin : symbol.pins) {
        out.Line("PIN {} {} {}", pin.position, PinLabelPositionName(pin.justification),
                 pin.labelOffset);
        if (!pin.name.empty()) out.Line("PINATTR PinName {}", pin.name);
        // The order is written even when it is 0, which reads back as no order. Both PINATTR lines
        // must follow their PIN line directly, before the next pin.
        out.Line("PINATTR SpiceOrder {}", pin.spiceOrder);
    }
    return out.TakeText();
}

std::string_view SymbolTypeName(SymbolType type) {
    const auto syntax = std::ranges::find(kTypes, type, &TypeSyntax::type);
    // A type that is not in the table is written as "CELL".
    return syntax == std::end(kTypes) ? "CELL" : syntax->name;
}

}  // namespace vorna
