/// Describes one of the maker's parts, and leads to its test fixture and its datasheet.
#pragma once

#include <QUrl>
#include <filesystem>
#include <string>

namespace vorna {

class AppContext;

struct PartInfo {
    std::string partName;
    std::string description;
    std::filesystem::path schematicPath;  ///< Where the part is placed; not offered as a fixture.
};

/// The address with the percent-encoded name in place of its "%s".
QUrl DatasheetUrl(std::string_view address, std::string_view partName);

/// Opens the fixture or the web browser itself.
void RunPartInfoDialog(const PartInfo& part, AppContext& app);

}  // namespace vorna
