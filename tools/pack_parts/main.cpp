/// A build step that turns a table of parts, kept as text, into a part library:
///
///     pack_parts standard.res.tsv standard.res
///
/// The rows are those that the part lists copy to the clipboard; lines starting with '#' are
/// comments. The extension of the library says what kind of part they hold.

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

#include "base/file.h"
#include "base/text.h"
#include "text_and_parts/library/parts/part_archive.h"
#include "text_and_parts/library/parts/part_description.h"
#include "text_and_parts/library/parts/part_rows.h"

namespace vorna {
namespace {

std::vector<PartRecord> ReadTable(PartKind kind, const std::filesystem::path& path) {
    const std::string text = ReadFile(path);
    std::vector<PartRecord> records;
    int lineNumber = 0;
    for (const std::string_view line : SplitLines(text)) {
        ++lineNumber;
        if (line.empty() || line.starts_with('#')) continue;
        const auto record = ParsePartRow(kind, line);
        if (!record || record->value <= 0) {
            throw std::runtime_error(
                fmt::format("{}:{}: a field or the value is missing", path.string(), lineNumber));
        }
        records.push_back(*record);
    }
    return records;
}

void PackParts(const std::filesystem::path& table, const std::filesystem::path& library) {
    const auto kind = PartKindOfPath(library);
    if (!kind) throw std::runtime_error(library.string() + " is not the name of a part library");
    SavePartLibrary(*kind, ReadTable(*kind, table), library);
}

}  // namespace
}  // namespace vorna

int main(int argc, char** argv) {
    try {
        if (argc != 3) throw std::runtime_error("usage: pack_parts TABLE LIBRARY");
        vorna::PackParts(argv[1], argv[2]);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
