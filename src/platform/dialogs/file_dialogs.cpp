/*
 * Splits filter texts into pairs of name and patterns, and hands requests for files to the current
 * prompter.
 */
#include "platform/dialogs/file_dialogs.h"

#include "platform/dialogs/prompter.h"

namespace vorna {

std::vector<FileFilter> ParseFileFilters(std::string_view text) {
    const auto nextField = [&text] {
        const std::string_view field = text.substr(0, text.find('|'));
        // Drops the field with its bar; the minimum covers a last field without a bar, where one
        // more would pass the end.
        text.remove_prefix(std::min(field.size() + 1, text.size()));
        return std::string(field);
    };
    std::vector<FileFilter> filters;
    // An empty name ends the list, whether from a doubled bar or from used-up text.
    for (std::string name = nextField(); !name.empty(); name = nextField()) {
        filters.push_back({name, nextField()});
    }
    return filters;
}

FileChoice ChooseFiles(const FileRequest& request) {
    return CurrentPrompter().ChooseFiles(request);
}

std::optional<std::filesystem::path> ChooseFile(const FileRequest& request) {
    const FileChoice choice = ChooseFiles(request);
    if (choice.paths.empty()) return std::nullopt;
    return choice.paths.front();
}

}  // namespace vorna
