/*
 * Runs a loop of choosing files and opening them. Each chosen path is either opened, offered for
 * creation or reported as not found, and the result says whether the dialog should come back. The
 * settings link the rounds: the working directory and the last kind of file, updated while
 * opening, shape the next dialog.
 */
#include "app/file_open.h"

#include "base/file.h"
#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "settings/converter_tools.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

// Done ends the command, and AskAgain shows the file dialog once more.
enum class Outcome { Done, AskAgain };

void OpenExisting(AppContext& context, const fs::path& path) {
    const DocumentKind kind = DocumentKindOfPath(path);
    // Plot definitions have no filter of their own in the dialog, so opening them leaves the
    // remembered kind as it was.
    if (kind != DocumentKind::PlotDefinitions) {
        context.Settings().lastFileTypeOpened = static_cast<int>(kind);
    }
    // Waveforms cannot be edited, so one file may be looked at in several windows.
    const DocumentTemplate* waveforms = context.Template(TemplateId::Waveform);
    // If no waveform template is registered, the file takes the ordinary way below.
    if (kind == DocumentKind::Waveform && waveforms) {
        context.Documents().Open(*waveforms, path);
    } else {
        context.OpenDocumentFile(path);
    }
}

// The question must contain exactly one %s, which receives the path. Yes writes contents to the
// file and opens it, No returns to the file dialog, and Cancel ends the matter for this path.
Outcome OfferToCreate(AppContext& context, const fs::path& path, const char* question,
                      std::string_view contents) {
    const Answer answer = Ask({fmt::sprintf(question, path.string()), Buttons::YesNoCancel});
    if (answer != Answer::Yes) return answer == Answer::No ? Outcome::AskAgain : Outcome::Done;
    try {
        SaveFile(path, contents);
    } catch (const FileError&) {
        ShowMessage("%s\nCannot create new file.", path.string());
        // A failed write does not bring the file dialog back, as the user has already been told.
        return Outcome::Done;
    }
    OpenExisting(context, path);
    return Outcome::Done;
}

// Only netlists and .asc schematics can be created, each with the least text that makes a valid
// start. For "amp.cir" that is the comment line "* amp.cir" followed by ".end".
Outcome HandleMissing(AppContext& context, const fs::path& path) {
    if (DocumentKindOfPath(path) == DocumentKind::Netlist) {
        return OfferToCreate(context, path,
                             "%s\nFile not found.\nDo you want to create a new netlist file?",
                             fmt::sprintf("* %s\n.end\n", path.string()));
    }
    if (HasExtension(path, ".asc")) {
        return OfferToCreate(context, path,
                             "%s\nFile not found.\nDo you want to create a new schematic?",
                             "Version 4\nSHEET 1 880 680\n");
    }
    ShowFileNotFound(path);
    return Outcome::AskAgain;
}

// An .ini file counts as a project only while a project mode is on; otherwise it is opened like
// any other file.
bool IsProjectFile(const AppContext& context, const fs::path& path) {
    return context.Settings().modes.project != ProjectMode::None && HasExtension(path, ".ini") &&
           FileExists(path);
}

// Opens what exists and deals with the rest path by path. An empty list opens nothing and gives
// Done, which ends the loop in RunFileOpen.
Outcome OpenChosen(AppContext& context, const std::vector<fs::path>& paths) {
    const auto firstExisting = std::ranges::find_if(paths, FileExists);
    if (firstExisting != paths.end()) context.Settings().RememberWorkingDirectory(*firstExisting);
    // A project file chosen alone is read as the project, not opened.
    if (paths.size() == 1 && IsProjectFile(context, paths.front())) {
        // Only a project that loaded goes into the list of recent files.
        if (context.Hooks().loadProjectFile(paths.front())) {
            context.Documents().AddRecentFile(paths.front());
        }
        return Outcome::Done;
    }

    Outcome outcome = Outcome::Done;
    // Only existing files count: one that exists and one that does not are not "several". The flag
    // holds for the loop alone and is cleared after it.
    context.Documents().SetOpeningSeveral(std::ranges::count_if(paths, FileExists) > 1);
    for (const fs::path& path : paths) {
        if (FileExists(path)) {
            OpenExisting(context, path);
        } else if (HandleMissing(context, path) == Outcome::AskAgain) {
            // Makes the next dialog start where the user was looking. One such path is enough to
            // ask again, even if the others were opened.
            context.Settings().RememberWorkingDirectory(path);
            outcome = Outcome::AskAgain;
        }
    }
    context.Documents().SetOpeningSeveral(false);
    return outcome;
}

FileRequest OpenRequest(const ProfileSettings& settings) {
    // The dialog lists .sch files among the schematics only if the tool is found.
    const bool withBinarySchematics = !FindMorloutTool(settings).empty();
    return {.mode = FileDialogMode::OpenMany,
            .title = "Open an existing file",
            .proposal = settings.workingDirectory,
            .filters = FileOpenFilters(settings.lastFileTypeOpened, withBinarySchematics),
            .defaultExtension = ".sch"};
}

}  // namespace

std::vector<FileFilter> FileOpenFilters(int lastKind, bool withBinarySchematics) {
    // In the order of DocumentKind.
    std::vector<FileFilter> filters = {
        withBinarySchematics ? FileFilter{"Schematics (*.asc;*.sch;*.app)", "*.asc;*.sch;*.app"}
                             : FileFilter{"Schematics (*.asc;*.app)", "*.asc;*.app"},
        {"Netlists (*.cir;*.net;*.sp)", "*.cir;*.net;*.sp;*.spi"},
        {"Waveforms (*.raw;*.fra)", "*.raw;*.fra"},
        {"Discretes (*.bjt;*.cap;*.dio;*.ind;*.jft;*.mos;*.res)",
         "*.bjt;*.bead;*.cap;*.dio;*.ind;*.jft;*.mos;*.res"},
        {"Symbols (*.asy)", "*.asy;*.sym"},
    };
    // A value out of range, such as -1, leaves the usual order.
    if (lastKind >= 0 && lastKind < std::ssize(filters)) {
        const auto last = filters.begin() + lastKind;
        // Moves one filter to the front and keeps the order of the others. With lastKind 2 the
        // list becomes Waveforms, Schematics, Netlists, Discretes, Symbols.
        std::rotate(filters.begin(), last, last + 1);
    }
    // Added after the rotation, so that it stays last and lastKind can never select it.
    filters.push_back({"All Files (*.*)", "*.*"});
    return filters;
}

void RunFileOpen(AppContext& context) {
    Outcome outcome = Outcome::AskAgain;
    while (outcome == Outcome::AskAgain) {
        // The request is built anew each time, to pick up the directory and kind remembered in the
        // round before.
        outcome = OpenChosen(context, ChooseFiles(OpenRequest(context.Settings())).paths);
    }
}

}  // namespace vorna
