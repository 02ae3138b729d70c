/*
 * Makes a board netlist in two steps: WritePcbNetlist walks the sheet hierarchy into a design and
 * lets the chosen layout turn it into lines, and SavePcbNetlist writes such lines to disk. A
 * separator among the lines splits them into two files on saving.
 */
#include "schematic/model/pcb/pcb_netlist.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "schematic/model/netlist/netlist_error.h"
#include "schematic/model/pcb/pcb_layouts.h"

namespace vorna {
namespace {

bool SaveLines(std::span<const std::string> lines, const fs::path& file, ModelHost& host) {
    try {
        // No lines give an empty file, not a lone line feed.
        SaveFile(file, lines.empty() ? "" : Join(lines, "\n") + '\n');
        return true;
    } catch (const FileError&) {
        host.ShowMessage(fmt::format("Trouble writing file: \"{}\"", file.string()));
        return false;
    }
}

std::span<const std::string>::iterator FindSeparator(std::span<const std::string> lines) {
    return std::ranges::find_if(lines, [](const std::string& line) {
        return EqualsNoCase(line, kPcbComponentFileSeparator);
    });
}

}  // namespace

PcbLayoutNames NamesOfPcbLayout(int layout) {
    const PcbLayout* found = FindPcbLayout(layout);
    return found ? found->names : PcbLayoutNames();
}

std::optional<std::vector<std::string>> WritePcbNetlist(const Sheet& sheet,
                                                        const fs::path& directory,
                                                        const ModelContext& context, int layout,
                                                        bool unsaved) {
    return UnlessAbandoned(context.host, [&] {
        PcbDesign design = WalkPcbHierarchy(sheet, directory, context);
        design.unsaved = unsaved;
        // The lines keep a reference to the design, so it must outlive them, and `unsaved` has to
        // be set before the layout runs.
        PcbLines lines(design);
        // An unknown number yields an empty vector, not nullopt.
        if (const PcbLayout* found = FindPcbLayout(layout)) found->write(lines);
        return lines.Take();
    });
}

bool HasPcbComponentFile(std::span<const std::string> lines) {
    return FindSeparator(lines) != lines.end();
}

bool SavePcbNetlist(std::span<const std::string> lines, const fs::path& file, ModelHost& host) {
    if (lines.empty()) return true;
    const auto separator = FindSeparator(lines);
    // The separator itself goes into neither file. When this save fails the second is not tried;
    // when the second fails, the first file stays written.
    if (!SaveLines({lines.begin(), separator}, file, host)) return false;
    return separator == lines.end() ||
           SaveLines({separator + 1, lines.end()}, OutputPathBeside(file, ".cmp"), host);
}

}  // namespace vorna
