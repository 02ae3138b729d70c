/// What every window may use of the program around it: settings, paths, the status line, commands,
/// the other open documents, and opening a file. Documents get it from their template's factory.
#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/commands/command_router.h"
#include "platform/documents/document_manager.h"
#include "settings/installation_paths.h"
#include "settings/profile_settings.h"
#include "shell/document_kinds.h"
#include "shell/status_line.h"

class QMainWindow;

namespace vorna {

class RunController;

/// What the command line asks of the windows that it opens. A window clears what it has acted on.
struct LaunchRequests {
    /// Set while a file that was named on the command line, or handed over, is being opened.
    bool openingFromCommandLine = false;
    bool runFirstSchematic = false;
};

/// What the shell and the control panel need of features that lie above them; each feature sets
/// its own.
struct FeatureHooks {
    std::function<bool()> isRunLocked = [] { return false; };
    /// Makes the file the project of a project mode; false when it cannot be read.
    std::function<bool(const std::filesystem::path&)> loadProjectFile =
        [](const std::filesystem::path&) { return false; };
    /// Writes and shows the netlist of a schematic's view in LVS form.
    std::function<void(View&)> showLvsNetlist = [](View&) {};
};

class AppContext : public QObject {
    Q_OBJECT

public:
    /// Puts the document area and the status line into `window`. Both arguments must outlive it.
    AppContext(QMainWindow& window, ProfileSettings& settings, InstallationPaths paths);
    ~AppContext() override;

    ProfileSettings& Settings() const { return settings_; }
    const InstallationPaths& Paths() const { return paths_; }
    LaunchRequests& Launch() { return launch_; }
    FeatureHooks& Hooks() { return hooks_; }
    QMainWindow& Window() const { return window_; }
    StatusLine& Status() const { return *status_; }
    DocumentManager& Documents() const { return *documents_; }
    CommandRouter& Commands() const { return *commands_; }
    RunController& Runs() const { return *runs_; }

    /// Completes a template, whose names and icon are known, with its windows' menus and with the
    /// function that makes its documents.
    /// The one object of a class whose state several windows share. It is made from this context
    /// on first use, and outlives the windows.
    template <class Service>
    Service& Shared() {
        std::shared_ptr<void>& service = services_[typeid(Service)];
        if (!service) service = std::make_shared<Service>(*this);
        return *static_cast<Service*>(service.get());
    }

    void RegisterTemplate(TemplateId id, WindowLayout layout, DocumentFactory createDocument);
    /// Null when none is registered.
    const DocumentTemplate* Template(TemplateId id) const;

    /// Opens a file of any kind, or brings forward the window that shows it; a symbol gets a new
    /// window each time. In a project mode an ".ini" file also becomes the project. Null after a
    /// failure that has been reported, and for a project file that cannot be read.
    Document* OpenDocumentFile(const std::filesystem::path& path);

    /// Call after changing a setting that windows show. Every view gets OnSettingsChanged.
    void NotifySettingsChanged();
    /// Every view gets CancelEditMode.
    void ResetAllEditModes();

    /// Replaces the notice over the active view; an empty text only removes it.
    void ShowBusyWindow(std::string_view text, std::chrono::milliseconds duration = {});
    /// For long loops that do not return to the event loop.
    void RedrawBusyWindow();

signals:
    void SettingsChanged();

private:
    QMainWindow& window_;
    ProfileSettings& settings_;
    InstallationPaths paths_;
    LaunchRequests launch_;
    FeatureHooks hooks_;
    StatusLine* status_;
    QPointer<QWidget> busyWindow_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::map<TemplateId, DocumentTemplate> templates_;
    std::unique_ptr<DocumentManager> documents_;
    std::unique_ptr<CommandRouter> commands_;
    std::unique_ptr<RunController> runs_;
};

}  // namespace vorna
