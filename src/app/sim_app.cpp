#include "app/sim_app.h"

#include <QProcess>

#include "app/about_dialog.h"
#include "app/document_templates.h"
#include "app/file_open.h"
#include "app/frame/frame_menus.h"
#include "app/installation/field_update_dialog.h"
#include "app/startup/update_prompts.h"
#include "base/clock.h"
#include "base/file.h"
#include "base/path.h"
#include "engine/run/run_engine.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/library/project_file.h"
#include "shell/controls/text_view_dialog.h"
#include "shell/run/run_controller.h"

namespace vorna {

CSimApp::CSimApp(CommandLineSwitches commandLine, SettingsStore store, ProfileSettings& settings,
                 const InstallationPaths& paths)
    : commandLine_(std::move(commandLine)),
      store_(std::move(store)),
      frame_(settings, paths),
      channel_([this](const fs::path& path) { OnOpenFileMessage(path); }) {
    if (settings.workingDirectory.empty()) settings.workingDirectory = paths.directory;
    LoadProject();
    Context().Launch().runFirstSchematic = commandLine_.HasSwitch("Run");
    Context().Runs().SetEngine(RunEngine);
    RegisterDocumentTemplates(Context());
    BindCommands();
    Context().Commands().AddTarget(*this);
}

void CSimApp::BindCommands() {
    Bind(cmd::kNewSchematic, [this] { OnFileNew(); }).EnabledWhen([this] {
        return Context().Template(TemplateId::Schematic) && !Context().Hooks().isRunLocked();
    });
    BindNewDocument(cmd::kNewSymbol, TemplateId::Symbol);
    BindNewDocument(cmd::kNewCapacitorLibrary, TemplateId::CapacitorLibrary);
    BindNewDocument(cmd::kNewInductorLibrary, TemplateId::InductorLibrary);
    BindNewDocument(cmd::kNewResistorLibrary, TemplateId::ResistorLibrary);
    Bind(cmd::kOpen, [this] { RunFileOpen(Context()); });
    Bind(cmd::kAbout, [this] {
        AboutDialog dialog(Context().Settings(), &frame_);
        RunModal(dialog);
    });
    Bind(cmd::kHelpTopics, [this] { ShowHelp(); });
    Bind(cmd::kSyncRelease, [this] { StartFieldUpdate(); });
    Bind(cmd::kExit, [this] { frame_.close(); });
}

/// The project of a project mode; Dorvane's project also chooses the working directory.
void CSimApp::LoadProject() {
    ProfileSettings& settings = Context().Settings();
    ModelServices& model = Context().Shared<ModelServices>();
    StartupProject startup = LoadStartupProject(settings);
    const std::string notice =
        StartupProjectNotice(startup, settings.modes.project, commandLine_.HasSwitch("verbose"));
    if (!notice.empty()) Ask({notice, Buttons::Ok, MessageIcon::Information});
    model.Project() = std::move(startup.environment);
    projectFile_ = std::move(startup.file);
    if (!projectFile_.empty() && DirectoryExists(projectFile_.parent_path())) {
        settings.workingDirectory = projectFile_.parent_path();
    }
    Context().Hooks().loadProjectFile = [&settings, &model](const fs::path& file) {
        return LoadProjectFile(file, settings.modes.project, model.Project());
    };
}

void CSimApp::BindNewDocument(const Command& command, TemplateId id) {
    if (const DocumentTemplate* kind = Context().Template(id)) {
        Bind(command, [this, kind] { Context().Documents().New(*kind); });
    }
}

std::optional<int> CSimApp::InitInstance() {
    // When the new executable of an update could not be put in place, its replacer has no window
    // of its own and starts this program, which stayed as it was, to say why. Nothing more is
    // started after a failed hand-over.
    if (const std::optional<std::string> failure = commandLine_.SwitchValue("HandOverFailed")) {
        Ask({.text = *failure, .icon = MessageIcon::Error, .title = "Relodex", .staysOnTop = true});
        return EXIT_SUCCESS;
    }
    if (commandLine_.HasSwitch("p") || commandLine_.HasSwitch("pt")) {
        return PrintCommandLineFile() ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (commandLine_.HasSwitch("web update")) {
        StartFieldUpdate();
        return EXIT_SUCCESS;
    }
    // The frame comes first, so that a new window has its true size when it fits its contents.
    const bool maximized = commandLine_.HasSwitch("max");
    frame_.ShowAtStart(maximized || commandLine_.HasSwitch("big"), maximized);
    const fs::path file = commandLine_.File();
    if (!file.empty() && !OpenFromCommandLine(file)) return EXIT_FAILURE;

    if (commandLine_.HasSwitch("FlashUpdatedExe")) {
        store_.WriteUpdateStamp(Context().Settings(), UpdateStamp::LastUpdate,
                                static_cast<std::int64_t>(NowSeconds()));
        Ask({"The Wendril executable has been successfully updated", Buttons::Ok,
             MessageIcon::Information});
    }
    RemindOfUpdate();
    if (!projectFile_.empty()) Context().Documents().AddRecentFile(projectFile_);
    if (!frame_.isVisible()) return EXIT_SUCCESS;
    return std::nullopt;
}

/// The help page is a text of the installation, shown in a window that can search it. In Wine
/// mode its place is only named, for a viewer of the user's own.
void CSimApp::ShowHelp() {
    const fs::path file = Context().Paths().directory / "resources/help/help.txt";
    if (Context().Settings().modes.wine) {
        ShowMessage("The help of Wendril is the text file\n%s", file.string());
        return;
    }
    try {
        ShowTextListing({.text = ReadFile(file), .title = "Help"});
    } catch (const FileError&) {
        ShowMessage("The help page \"%s\" can't be read.", file.string());
    }
}

/// Without a server to update from there is nothing to offer.
void CSimApp::RemindOfUpdate() {
    ProfileSettings& settings = Context().Settings();
    if (settings.UpdateServer().empty()) return;
    if (AskToUpdateIfDue(store_, settings, static_cast<std::int64_t>(NowSeconds()))) {
        Context().Commands().Execute(cmd::kSyncRelease);
    }
}

void CSimApp::StartFieldUpdate() {
    ProfileSettings& settings = Context().Settings();
    if (settings.UpdateServer().empty()) {
        ShowMessage("No update server is set.\nEnter its address as \"UpdateServer1\" in\n%s",
                    store_.File().string());
        return;
    }
    if (!ClearWayForUpdate(Context().Documents())) return;

    const auto startTime = static_cast<std::int64_t>(NowSeconds());
    try {
        const UpdateResult result = RunFieldUpdateDialog(settings, Context().Paths());
        if (result == UpdateResult::ExecutableWaiting) {
            HandOverExecutable(Context().Paths(), settings.modes.project == ProjectMode::Dorvane);
        }
        store_.WriteUpdateStamp(settings, UpdateStamp::LastUpdate, startTime);
        if (result == UpdateResult::ExecutableWaiting) {
            frame_.close();
            return;
        }
        ShowMessage(result == UpdateResult::Updated ? "The update was\ncompleted successfully"
                                                    : "Nothing to update!");
    } catch (const UpdateError& error) {
        ShowMessage("The update was not completed.\n\n  %s", error.what());
    }
    RestartProgram();
}

bool CSimApp::PrintCommandLineFile() {
    const Document* document = Context().OpenDocumentFile(commandLine_.File());
    if (!document) return false;
    auto* content = dynamic_cast<Printable*>(&document->GetView());
    if (!content) {
        ShowMessage("%s\nThis kind of file cannot be printed.", document->Path().string());
        return false;
    }
    return frame_.Printing().PrintDirect(*content, DisplayText(document->Title()),
                                         DisplayText(commandLine_.PrinterName()));
}

Document* CSimApp::OpenFromCommandLine(const fs::path& path) {
    Context().Launch().openingFromCommandLine = true;
    Document* document = Context().OpenDocumentFile(FindFile(path).value_or(path));
    Context().Launch().openingFromCommandLine = false;
    return document;
}

/// A file that is handed over is read anew, even if it is open.
void CSimApp::OnOpenFileMessage(const fs::path& path) {
    frame_.setWindowState(frame_.windowState() & ~Qt::WindowMinimized);
    frame_.raise();
    frame_.activateWindow();
    Document* open = Context().Documents().FindOpenDocumentAnyTemplate(path);
    if (!open || open->Close()) OpenFromCommandLine(path);
}

void CSimApp::OnFileNew() {
    fs::path draft;
    do {
        draft = fmt::sprintf("Draft%d.asc", ++lastDraftNumber_);
    } while (FileExists(draft));
    Context().Documents().New(*Context().Template(TemplateId::Schematic), draft);
}

void CSimApp::RestartProgram() {
    if (!frame_.close()) return;
    store_.Save(Context().Settings());
    if (!QProcess::startDetached(PathToQString(Context().Paths().Executable()), {})) {
        ShowMessage("Restart Wendril to continue");
    }
}

}  // namespace vorna
