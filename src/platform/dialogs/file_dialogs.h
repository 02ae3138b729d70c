/// Dialogs that choose files and directories.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorna {

struct FileFilter {
    std::string name;      ///< "Netlists (*.cir;*.net)"
    std::string patterns;  ///< "*.cir;*.net"; matched without regard to case.

    bool operator==(const FileFilter&) const = default;
};

/// Splits the compact form "Netlists (*.cir)|*.cir|All Files (*.*)|*.*||".
std::vector<FileFilter> ParseFileFilters(std::string_view text);

enum class FileDialogMode {
    Open,      ///< One file that exists.
    OpenMany,  ///< Several files, or one typed name that need not exist.
    Save,      ///< Asks before overwriting.
    Directory,
};

struct FileRequest {
    FileDialogMode mode = FileDialogMode::Open;
    std::string title{};               ///< Empty: "Open" or "Save As".
    std::filesystem::path proposal{};  ///< A directory to start in, or a proposed file.
    std::vector<FileFilter> filters{};
    int filterIndex = 0;
    std::string defaultExtension{};  ///< With its dot; added to a typed name that has none.
};

struct FileChoice {
    std::vector<std::filesystem::path> paths;  ///< Empty when the dialog was cancelled.
    int filterIndex = 0;
};

FileChoice ChooseFiles(const FileRequest& request);

/// The common case: one path, or none when the dialog was cancelled.
std::optional<std::filesystem::path> ChooseFile(const FileRequest& request);

}  // namespace vorna
