/*
 * Registers the program's file types with a freedesktop desktop, or removes them again, through
 * files below a data directory: a desktop entry, a MIME description and icons. RegisterFileTypes
 * first makes sure that neither text file belongs to someone else, then writes what differs and
 * rebuilds the desktop's caches if the entry or the description changed. The names from MimeType
 * tie the three kinds of file together. RemoveFileTypes acts only if the entry passes IsOwnEntry.
 */
#include "update/desktop/file_types.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "update/desktop/processes.h"

namespace vorna {
namespace {

// Rows of the same kind are one MIME type with several extensions. They share an icon file, so
// they must name the same icon.
struct FileType {
    std::string_view kind;
    std::string_view extension;
    std::string_view icon;
    std::string_view firstBytes;  ///< Tells it from other programs' files with the same extension.
};

constexpr FileType kFileTypes[] = {
    {"Schematic", ".asc", "doc-schematic", "Version "},
    {"Netlist", ".cir", "doc-netlist"},
    {"Rawfile", ".raw", "doc-waveform", "Title: "},
    {"Symbol", ".asy", "doc-symbol", "Version "},
    // The volatile types.
    {"Netlist", ".net", "doc-netlist"},
    {"SpiceNetlist", ".sp", "doc-netlist"},
    {"Capacitor", ".cap", "doc-library"},
    {"Inductor", ".ind", "doc-library"},
    {"Diode", ".dio", "doc-library"},
    {"MOSFET", ".mos", "doc-library"},
    {"Bipolar", ".bjt", "doc-library"},
    {"JFET", ".jft", "doc-library"},
    {"Resistor", ".res", "doc-library"},
};
// The permanent types are taken by position, so they must stay the first rows of kFileTypes, and
// this count must change with them.
constexpr std::size_t kPermanentTypeCount = 4;

constexpr std::string_view kDesktopEntry = "applications/vorna.desktop";
constexpr std::string_view kMimeDescription = "mime/packages/vorna.xml";
constexpr std::string_view kProgramIcon = "icons/hicolor/scalable/apps/vorna.svg";
// DesktopEntry and MimeDescription both write this mark, and IsForeign looks for it; a file
// without it would keep the next registration from doing anything.
constexpr std::string_view kOwnMark = "Wendril";
constexpr std::string_view kExecKey = "Exec=";
// IsOwnEntry compares with this text too, so after a change here it no longer recognises entries
// written before. %f stands for the one file to open.
constexpr std::string_view kExecArguments = " /dde %f";

std::string MimeType(const FileType& type) {
    return "application/x-wendril-" + ToLower(type.kind);
}

fs::path IconFile(const FileType& type) {
    // Icon themes name a MIME type's icon with a hyphen for the slash, as text-plain for
    // text/plain.
    return "icons/hicolor/scalable/mimetypes/" + ReplaceAll(MimeType(type), "/", "-") + ".svg";
}

/// The Exec line, with the path escaped first as a quoted argument and then as an entry's value.
std::string ExecLine(const fs::path& executable) {
    std::string path = executable;
    // The backslash has to come first, or those added for the other characters would be doubled as
    // well.
    for (const std::string special : {"\\", "\"", "`", "$"})
        path = ReplaceAll(path, special, '\\' + special);
    // In this second layer /a\$b becomes /a\\$b. The line feed is replaced after the doubling, so
    // its own backslash stays single, and a percent sign is doubled because a single one begins a
    // field code.
    path = ReplaceAll(ReplaceAll(ReplaceAll(path, "\\", "\\\\"), "\n", "\\n"), "%", "%%");
    return fmt::format("{}\"{}\"{}\n", kExecKey, path, kExecArguments);
}

/// The entry is this program's when it starts an executable named vorna, of any installation.
bool IsOwnEntry(std::string_view entry) {
    // The line feed in front ties the match to the start of a line, so that TryExec= isn't taken
    // for it.
    const std::size_t start = entry.find(fmt::format("\n{}\"", kExecKey));
    if (start == kNotFound) return false;
    // `start` is at the line feed before the key, hence the search for the line's end begins one
    // further on.
    const std::string_view line = entry.substr(start, entry.find('\n', start + 1) - start);
    return line.ends_with(fmt::format("/vorna\"{}", kExecArguments));
}

// Goes by kind, not by extension: .net counts as registered as soon as .cir is, because both are
// netlists.
bool IsRegistered(const FileType& type, std::span<const FileType> types) {
    return std::ranges::any_of(types,
                               [&](const FileType& other) { return other.kind == type.kind; });
}

/// The types in order, each once, however many extensions it has.
std::vector<FileType> DistinctTypes(std::span<const FileType> types) {
    std::vector<FileType> distinct;
    for (const FileType& type : types)
        if (!IsRegistered(type, distinct)) distinct.push_back(type);
    return distinct;
}

std::string DesktopEntry(const fs::path& executable, std::span<const FileType> types) {
    std::string mimeTypes;
    for (const FileType& type : DistinctTypes(types)) mimeTypes += MimeType(type) + ';';
    return fmt::format(
        "[Desktop Entry]\nType=Application\nName={}\nComment=Draw and simulate electronic "
        "circuits\n"
        "{}Icon=vorna\nCategories=Science;Electronics;\nMimeType={}\n",
        kOwnMark, ExecLine(executable), mimeTypes);
}

std::string MimeDescription(std::span<const FileType> types) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const FileType& type : DistinctTypes(types)) {
        xml += fmt::format("  <mime-type type=\"{}\">\n    <comment>{} {}</comment>\n",
                           MimeType(type), kOwnMark, type.kind);
        // Runs over the full list, not the distinct one, to collect the extensions of a kind: with
        // the volatile types, the netlist gets both *.cir and *.net.
        for (const FileType& same : types) {
            if (same.kind == type.kind)
                xml += fmt::format("    <glob pattern=\"*{}\"/>\n", same.extension);
        }
        // Taken from the first row of the kind. The bytes go into the XML as they are, so they
        // must hold no quote, ampersand or angle bracket.
        if (!type.firstBytes.empty()) {
            xml += fmt::format(
                "    <magic><match type=\"string\" offset=\"0\" value=\"{}\"/></magic>\n",
                type.firstBytes);
        }
        xml += "  </mime-type>\n";
    }
    return xml + "</mime-info>\n";
}

std::optional<std::string> ContentOf(const fs::path& file) {
    try {
        return ReadFile(file);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

bool IsForeign(const fs::path& file) {
    const auto content = ContentOf(file);
    // A file that is missing or can't be read isn't foreign, so a first registration can go ahead.
    return content && !ContainsNoCase(*content, kOwnMark);
}

/// Returns whether the file changed.
bool Refresh(const fs::path& file, std::string_view content) {
    // A missing file gives no content, which differs even from an empty text, so it gets written.
    if (ContentOf(file) == content) return false;
    std::error_code ignored;
    // An error here needs no handling of its own: without the directory SaveFile fails, and the
    // result is false.
    fs::create_directories(file.parent_path(), ignored);
    try {
        SaveFile(file, content);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

void RebuildDesktopCaches(const fs::path& dataDirectory) {
    RunSystemProgram("update-mime-database", {dataDirectory / "mime"});
    RunSystemProgram("update-desktop-database", {dataDirectory / "applications"});
}

}  // namespace

void RegisterFileTypes(const FileTypeRegistration& registration) {
    const fs::path& data = registration.dataDirectory;
    // Both files are tested before anything is written, so a foreign one leaves the directory as
    // it was.
    if (data.empty() || IsForeign(data / kDesktopEntry) || IsForeign(data / kMimeDescription))
        return;
    std::span<const FileType> types = kFileTypes;
    if (!registration.volatileTypes) types = types.first(kPermanentTypeCount);

    Refresh(data / kProgramIcon, registration.iconSvg("vorna"));
    // Goes through the whole table, not just `types`. The icon shared by .cir and .net stays in
    // either case, since IsRegistered finds their kind among the permanent ones.
    for (const FileType& type : kFileTypes) {
        // The icons of types that a start with "volatile" registered go with them.
        if (IsRegistered(type, types))
            Refresh(data / IconFile(type), registration.iconSvg(type.icon));
        else
            RemoveFile(data / IconFile(type));
    }
    const bool entryChanged =
        Refresh(data / kDesktopEntry, DesktopEntry(registration.executable, types));
    // Kept apart from the line above, because joining both calls with || would skip the
    // description whenever the entry had changed.
    const bool typesChanged = Refresh(data / kMimeDescription, MimeDescription(types));
    if (entryChanged || typesChanged) RebuildDesktopCaches(data);
}

void RemoveFileTypes(const fs::path& dataDirectory) {
    // A missing entry reads as an empty text, which isn't an own entry, so nothing is removed
    // then.
    if (dataDirectory.empty() || !IsOwnEntry(ContentOf(dataDirectory / kDesktopEntry).value_or("")))
        return;
    RemoveFile(dataDirectory / kDesktopEntry);
    RemoveFile(dataDirectory / kProgramIcon);
    // The table is used in full because nothing here tells whether the volatile types had been
    // registered.
    for (const FileType& type : kFileTypes) RemoveFile(dataDirectory / IconFile(type));
    // The description is tested by itself, as an own entry says nothing about who wrote this file.
    if (!IsForeign(dataDirectory / kMimeDescription)) RemoveFile(dataDirectory / kMimeDescription);
    // Comes after the removals so that the caches are built without the removed files.
    RebuildDesktopCaches(dataDirectory);
}

}  // namespace vorna
