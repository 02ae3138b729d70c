/// A host whose open libraries and file choices a test lays down beforehand.
#pragma once

#include <deque>

#include "text_and_parts/library/stock_library_host.h"

namespace vorna {

struct ScriptedLibraryHost : StockLibraryHost {
    std::deque<std::filesystem::path> choices;  ///< When they run out, the user cancels.
    std::vector<std::string> dialogTitles;
    std::vector<PartRecord> openParts;
    bool modelLibraryOpen = false;

    std::optional<std::filesystem::path> ChooseLibraryFile(const LibraryFileType& type) override {
        dialogTitles.emplace_back(type.dialogTitle);
        if (choices.empty()) return std::nullopt;
        const std::filesystem::path choice = choices.front();
        choices.pop_front();
        return choice;
    }

    bool SaveOpenModelLibraries(StockModelKind) override { return modelLibraryOpen; }
    std::vector<PartRecord> OpenPartRecords(PartKind) override { return openParts; }
};

}  // namespace vorna
