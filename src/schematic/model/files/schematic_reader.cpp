/*
 * Parses the text of a schematic into a Sheet. ReadSchematicText feeds SchematicReader one line at
 * a time, and each line is offered to the wiring, component, drawing and heading readers until one
 * accepts it. Attribute and window lines belong to the last SYMBOL line, while ports are kept
 * aside until all flags are known. Finish must come once, after the last line: it attaches the
 * ports, scales old sheets, resolves symbols and builds the nets, then moves the sheet out.
 */
#include <unordered_map>

#include "base/encoding.h"
#include "base/line_reader.h"
#include "base/numeric.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/files/escapes.h"
#include "schematic/model/files/record_lines.h"
#include "schematic/model/files/schematic_text.h"
#include "schematic/model/files/version3.h"
#include "schematic/model/layout/window_placement.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/symbol_loader.h"
#include "schematic/model/model_host.h"
#include "schematic/model/nets/coupled_inductors.h"
#include "schematic/model/nets/normalize.h"
#include "schematic/model/records/sheet_operations.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

/// Lines that other tools write and that mean nothing here.
constexpr std::string_view kIgnoredKeywords[] = {"PINATTR", "TABLE", "TABLEATTR", "TABLEDATA",
                                                 "NETATTR"};

// Rounds to a multiple of the grid: with a grid of 8, 13 / 8 = 1.625 rounds to 2 and gives 16.
int SnapToTextGrid(int coordinate) {
    return RoundToInt(static_cast<double>(coordinate) / kTextGrid) * kTextGrid;
}

/// Decides the kind of a text whose line has neither "!" nor ";" before it.
bool LooksLikeDirective(std::string_view text) {
    // Comparing with 0 asks whether the first character is one of these; a match further on, as in
    // "see .op", does not count.
    return text.find_first_of(".,#*") == 0 || IsMutualInductanceLine(text);
}

SchematicText ReadSheetText(RecordLine& line) {
    SchematicText text = ReadTextFields(line);
    text.position = {SnapToTextGrid(text.position.x), SnapToTextGrid(text.position.y)};
    std::string_view content = text.text;
    // Tested while the marker is still in place, so the leading dot test does not turn ";.op" into
    // a directive.
    text.isDirective = content.starts_with('!') || LooksLikeDirective(content);
    // Only one marker is removed: "!!x" becomes a directive with the text "!x". Unescaping
    // follows, so an escaped character is not mistaken for a marker.
    if (content.starts_with('!') || content.starts_with(';')) content.remove_prefix(1);
    text.text = UnescapeText(content);
    return text;
}

std::optional<PortKind> ParsePortKind(std::string_view word) {
    for (const PortKind kind : {PortKind::In, PortKind::Out, PortKind::BiDir}) {
        if (EqualsNoCase(word, PortKindName(kind))) return kind;
    }
    return std::nullopt;
}

class SchematicReader {
public:
    explicit SchematicReader(const ModelContext& context) : context_(context) {
        sheet_.fromFile = true;
    }

    void ReadLine(RecordLine line) {
        // The order matters only in that the first reader to accept a line ends the chain; a line
        // that none accepts, and that is not ignorable, is put to the user.
        if (!ReadWiring(line) && !ReadComponent(line) && !ReadDrawing(line) && !ReadHeading(line) &&
            !IsIgnored(line)) {
            AskToGoOn("Unknown schematic syntax", line);
        }
    }

    bool IsAborted() const { return aborted_; }

    Sheet Finish(const std::filesystem::path& directory, JumperMerging jumpers) {
        for (const RecordKind kind : records_.Malformed()) {
            context_.host.ShowWarning("Problem in schematic",
                                      fmt::format("{} syntax", RecordKindName(kind)));
        }
        // Ports must be attached before the loop below, which needs IsPort, and before scaling,
        // because ports_ holds the coordinates as they were read.
        AttachPorts();
        for (NetFlag& flag : sheet_.flags) {
            // A plain flag named GND in any case becomes the ground net "0"; a port keeps the
            // name.
            if (!flag.IsPort() && EqualsNoCase(flag.name, "GND")) flag.name = "0";
        }
        DropEmptyTexts(sheet_);
        if (version_ == 3) ScaleVersion3Sheet(sheet_);

        // Instances need their symbols before windows can be resolved against them and connections
        // built from them.
        const bool symbolsAreMissing = ResolveSheetSymbols(sheet_, directory, context_);
        ResolveInstanceWindows(sheet_);
        if (version_ == 3) AutoPlaceSheetAttributeWindows(sheet_);
        RebuildConnections(sheet_, context_);
        // With a symbol missing the nets are left unmerged, since the sheet's connections are not
        // fully known.
        if (!symbolsAreMissing) MergeShortedNets(sheet_, jumpers, context_.project);
        return std::move(sheet_);
    }

private:
    struct Port {
        Point position;
        PortKind kind;
    };

    // Each of these four returns false for a line that is not of its kind.

    bool ReadWiring(RecordLine& line) {
        if (line.Is("WIRE")) {
            // Braces evaluate their parts from left to right, so the first two numbers become the
            // first point. Plain function arguments would give no such guarantee.
            records_.Add(RecordKind::Wire, line, {line.Position(), line.Position()}, sheet_.wires);
        } else if (line.Is("BUSTAP")) {
            records_.Add(RecordKind::BusTap, line, {line.Position(), line.Position()},
                         sheet_.busTaps);
        } else if (line.Is("FLAG")) {
            records_.Add(RecordKind::Flag, line, {line.Position(), std::string(line.Word())},
                         sheet_.flags);
        } else if (line.Is("IOPIN")) {
            ReadPort(line);
        } else {
            return false;
        }
        return true;
    }

    bool ReadComponent(RecordLine& line) {
        if (line.Is("SYMBOL")) {
            ReadInstance(line);
        } else if (line.Is("SYMATTR")) {
            // Attributes after a malformed SYMBOL line are dropped; otherwise they would land on
            // the instance before it.
            if (instanceIsOpen_) ReadAttribute(line, sheet_.instances.back());
        } else if (line.Is("WINDOW")) {
            // The fields are read even without an open instance, but are then discarded.
            const std::optional<NumberedWindow> fields = ReadWindowFields(line);
            if (fields && instanceIsOpen_) {
                SetInstanceWindowByNumber(sheet_.instances.back(), fields->number, fields->window);
            }
        } else {
            return false;
        }
        return true;
    }

    bool ReadDrawing(RecordLine& line) {
        if (!line.Is("TEXT")) return records_.ReadShape(line, sheet_);
        // TEXT is handled here and not with the shapes because a sheet's text needs its marker,
        // escapes and grid treated.
        records_.Add(RecordKind::Text, line, ReadSheetText(line), sheet_.texts);
        return true;
    }

    bool ReadHeading(RecordLine& line) {
        if (const std::optional<int> version = ReadVersion(line)) {
            version_ = *version;
            return true;
        }
        if (!line.Is("SHEET")) return false;
        // The number must be consumed for Position to start at the width.
        line.Number();  // The sheet's number; a file holds only one.
        const Point size = line.Position();
        // A malformed SHEET line is accepted, but leaves the size as it was.
        if (line.IsSound()) {
            sheet_.width = size.x;
            sheet_.height = size.y;
        }
        return true;
    }

    static bool IsIgnored(const RecordLine& line) {
        return TrimBlanks(line.Whole()).empty() ||
               std::ranges::any_of(kIgnoredKeywords,
                                   [&](std::string_view keyword) { return line.Is(keyword); });
    }

    void ReadPort(RecordLine& line) {
        const Point position = line.Position();
        const std::optional<PortKind> kind = ParsePortKind(line.Word());
        // A bad port line asks the user whether to go on. If so, an unknown kind on an otherwise
        // sound line is kept as None, and a line that is not sound adds no port.
        if (!kind || !line.IsSound()) AskToGoOn("Unknown IOpin type", line);
        if (line.IsSound()) ports_.push_back({position, kind.value_or(PortKind::None)});
    }

    void ReadInstance(RecordLine& line) {
        // Name, position and orientation are taken in the order they stand in the line, since each
        // read moves on through it.
        SymbolInstance instance{.symbolName = UsableSymbolName(line.EscapedWord())};
        const Point origin = line.Position();
        const std::string_view orientation = line.Word();
        if (line.IsSound()) {
            PlaceInstance(instance, origin, OrientationFromName(orientation, context_.host));
        }
        // The flag guards every later use of instances.back(), so it has to follow whether this
        // instance was really added.
        instanceIsOpen_ =
            records_.Add(RecordKind::Symbol, line, std::move(instance), sheet_.instances);
    }

    /// Outside a project, only a symbol of the library keeps the folders in its name.
    std::string UsableSymbolName(const std::string& name) {
        const std::string_view bareName = BareName(name);
        // A name without folders, or one that ends in a separator and leaves no bare name, is
        // returned unchanged.
        if (context_.InProjectMode() || bareName == name || bareName.empty()) return name;
        // The answer is remembered per name, so a symbol placed many times is looked up in the
        // library once. For example, "folder/part" stays whole if the library has it and otherwise
        // becomes "part".
        const auto [entry, isNew] = usableNames_.try_emplace(name, name);
        if (isNew && !IsLibrarySymbolName(name, context_.symbols)) entry->second = bareName;
        return entry->second;
    }

    void ReadAttribute(RecordLine& line, SymbolInstance& instance) const {
        const std::string_view name = line.Word();
        const std::string_view value = line.Rest();
        // In project mode empty parentheses mean a deliberately empty value, so they are let past
        // the check for ignored values.
        const bool emptiesValue = context_.InProjectMode() && IsEmptyParens(value);
        if (!emptiesValue && IsIgnoredAttributeValue(value)) return;

        if (const std::optional<AttributeId> id = AttributeIdFromName(name)) {
            // Two quotes stand for an empty value, which is how the writer stores one that
            // overrides the symbol's text.
            SetInstanceAttribute(instance, *id, emptiesValue || value == "\"\"" ? "" : value);
        } else if (emptiesValue) {
            context_.host.ShowWarning("Unknown Symbol Attribute", std::string(name));
        } else if (!context_.settings.netlist.suppressWarnings) {
            context_.host.ShowMessage(
                fmt::format("Unknown Symbol Attribute\n\n{} = \"{}\"", name, value));
        }
    }

    void AttachPorts() {
        std::unordered_map<Point, NetFlag*> flags;
        // The pointers stay valid because no flag is added while they are in use. Where several
        // flags share a position, the first one gets the port.
        for (NetFlag& flag : sheet_.flags) flags.try_emplace(flag.position, &flag);
        bool allAttached = true;
        for (const Port& port : ports_) {
            // Looking up a position without a flag inserts a null pointer, which is how a stray
            // port shows. Such ports lead to one message in all, not one each.
            NetFlag* flag = flags[port.position];
            if (flag) flag->portKind = port.kind;
            allAttached &= flag != nullptr;
        }
        if (!allAttached)
            context_.host.ShowMessage("Trouble finding flags associated with iopins!");
    }

    void AskToGoOn(std::string title, const RecordLine& line) {
        // Each question overwrites the last answer, so the caller has to check IsAborted after
        // every line.
        aborted_ = !context_.host.Ask({std::string(line.Whole()), std::move(title),
                                       ModelQuestion::Buttons::AbortRetryIgnore});
    }

    const ModelContext& context_;
    Sheet sheet_;
    RecordCollector records_;
    std::vector<Port> ports_;
    std::unordered_map<std::string, std::string> usableNames_;
    int version_ = 4;
    bool instanceIsOpen_ = false;  ///< The last SYMBOL line was sound, so attributes have an owner.
    bool aborted_ = false;
};

}  // namespace

std::optional<Sheet> ReadSchematicText(std::string_view text,
                                       const std::filesystem::path& directory,
                                       const ModelContext& context, JumperMerging jumpers) {
    // The lines handed out below are views, so this string must live until the last one has been
    // read.
    const std::string latin1 = NormalizeMicroSigns(text);
    SchematicReader reader(context);
    LineReader lines(latin1);
    while (const std::optional<std::string_view> line = lines.ReadTextLine()) {
        reader.ReadLine(RecordLine(*line));
        if (reader.IsAborted()) return std::nullopt;
    }
    return reader.Finish(directory, jumpers);
}

}  // namespace vorna
