/*
 * Opens, converts and saves schematic files, turning file errors into messages to the user.
 * LoadSchematic sends a .sch file to ConvertBinarySchematic and others to OpenSchematic, which
 * reads the text and hands it to ReadSchematicText. A binary file is copied into a scratch
 * directory, run through the converter, and its output is opened as text from there. An empty
 * result means the load failed or was aborted; `cancelled` is set only when the user stops
 * retrying an unreadable file.
 */
#include "schematic/model/files/schematic_files.h"

#include <fmt/format.h>

#include "base/file.h"
#include "base/library_cipher.h"
#include "base/path.h"
#include "base/temporary_directory.h"
#include "schematic/model/files/converter_tool.h"
#include "schematic/model/import/drx_schematic.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/model_host.h"
#include "schematic/model/records/sheet_operations.h"

namespace vorna {
namespace {

constexpr std::string_view kConverterInput = "DRX_TMP.SCH";
constexpr std::string_view kConverterOutput = "DRX_TMP.ASC";

/// Nothing when the user gives up.
std::optional<std::string> ReadWithRetries(const fs::path& file, ModelHost& host) {
    // Each round reads the file afresh, so a file restored while the question is open is picked up
    // on retry.
    while (true) {
        try {
            return ReadFile(file);
        } catch (const FileError&) {
            if (!host.Ask({file, "Schematic not found", ModelQuestion::Buttons::RetryCancel})) {
                return std::nullopt;
            }
        }
    }
}

OpenedSchematic ReportUnreadable(const fs::path& file, ModelHost& host) {
    host.ShowMessage("Trouble reading " + file.string());
    return {};
}

bool ConfirmLosingMissingSymbols(ModelHost& host) {
    return host.Ask(
        {"This schematic uses symbols that couldn't be found.  Saving it\n"
         "will remove reference to these symbols from the schematic.\n\n"
         "        Shall I continue?",
         "Caution!  Read Carefully!", ModelQuestion::Buttons::YesNo});
}

bool IsWriteProtected(const fs::path& file) {
    // The error_code overload keeps this check from throwing while a failed save is being
    // reported. A status that cannot be read counts as not protected.
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    return !error && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

OpenedSchematic OpenSchematic(const fs::path& directory, const fs::path& file,
                              const ModelContext& context, JumperMerging jumpers) {
    const std::optional<std::string> text = ReadWithRetries(file, context.host);
    if (!text) return {.cancelled = true};
    if (IsEncryptedLibraryText(*text)) return ReportUnreadable(file, context.host);

    // An abort while parsing gives no sheet but leaves `cancelled` false, unlike giving up on
    // reading the file.
    std::optional<Sheet> sheet = ReadSchematicText(*text, directory, context, jumpers);
    if (sheet) sheet->path = file;
    return {std::move(sheet)};
}

OpenedSchematic ConvertBinarySchematic(const fs::path& directory, const fs::path& file,
                                       const ModelContext& context, JumperMerging jumpers) {
    // A version other than 0 marks a text file, which needs no converter.
    if (DrxTextVersion(file) != 0) return {ConvertDrxSchematic(directory, file, context)};
    const fs::path& tool = context.project.morloutTool;
    if (!FileExists(tool)) {
        context.host.ShowError("Drx Installation Problem",
                               "Can't find morlout.exe executable to convert binary Drx file.");
        return {};
    }
    try {
        // The directory must outlive the reading of the converter's output, so the whole
        // conversion stays inside its scope.
        const TemporaryDirectory scratch;
        const fs::path input = scratch.Path() / kConverterInput;
        // The copy has already told the user what failed, so no second message is shown.
        if (!CopyFileBytes(file, input, context.host)) return {};
        RunConverterTool(tool, input, context.project);

        const std::optional<fs::path> output = FindFile(scratch.Path() / kConverterOutput);
        if (!output) return ReportUnreadable(file, context.host);
        // The converter's output may be the older editor's text or the ordinary format.
        // `directory` is still the caller's, so symbols are searched for there and not in the
        // scratch directory.
        OpenedSchematic opened =
            DrxTextVersion(*output) != 0
                ? OpenedSchematic{ConvertDrxSchematic(directory, *output, context)}
                : OpenSchematic(directory, *output, context, jumpers);
        // Opening the output may have set the path to the scratch file; a later save must go to
        // the user's file.
        if (opened.sheet) opened.sheet->path = file;
        return opened;
    } catch (const FileError& error) {
        context.host.ShowMessage(error.what());
        return {};
    }
}

OpenedSchematic LoadSchematic(const fs::path& directory, const fs::path& file,
                              const ModelContext& context, JumperMerging jumpers) {
    return HasExtension(file, ".sch") ? ConvertBinarySchematic(directory, file, context, jumpers)
                                      : OpenSchematic(directory, file, context, jumpers);
}

SchematicSaveResult SaveSchematic(const Sheet& sheet, const fs::path& file,
                                  const ModelContext& context, Descriptions descriptions) {
    // The writer leaves out instances without a symbol, so the question has to come before
    // anything is written.
    if (HasMissingSymbols(sheet) && !ConfirmLosingMissingSymbols(context.host)) {
        return SchematicSaveResult::Cancelled;
    }
    try {
        // The text is complete before SaveFile is called, so a failure while building it cannot
        // touch the old file.
        SaveFile(file, WriteSchematicText(sheet, context, descriptions));
        return SchematicSaveResult::Saved;
    } catch (const FileError&) {
        context.host.ShowMessage(
            fmt::format("Trouble writing schematic \"{}\"{}", file.string(),
                        IsWriteProtected(file) ? "\n   The file is write protected." : ""));
        return SchematicSaveResult::Failed;
    }
}

bool CopyFileBytes(const fs::path& source, const fs::path& target, ModelHost& host) {
    try {
        // The overload with two arguments throws FileError; this one turns it into a message and
        // false.
        CopyFileBytes(source, target);
        return true;
    } catch (const FileError& error) {
        // A failure to open or read concerns the source; other failed actions are blamed on the
        // target.
        const bool sourceFailed = error.FailedAction() == FileError::Action::Open ||
                                  error.FailedAction() == FileError::Action::Read;
        host.ShowMessage(sourceFailed
                             ? fmt::format("Could not open file \"{}\"", source.string())
                             : fmt::format("Could not create file \"{}\"", target.string()));
        return false;
    }
}

}  // namespace vorna
