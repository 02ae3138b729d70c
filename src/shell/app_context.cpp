/*
 * Sets up the main window's document area, status line, command router and run controller, and
 * opens files in the matching kind of window. Templates have to be registered before
 * OpenDocumentFile can use them: it picks one by the path and passes both to the document manager.
 * Changed settings and cancelled edit modes are passed on to the views of the open documents.
 */
#include "shell/app_context.h"

#include <QMainWindow>

#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "shell/busy_window.h"
#include "shell/document_area.h"
#include "shell/run/run_controller.h"

namespace vorna {

AppContext::AppContext(QMainWindow& window, ProfileSettings& settings, InstallationPaths paths)
    : window_(window),
      settings_(settings),
      paths_(std::move(paths)),
      status_(new StatusLine(settings, &window)) {
    auto* area = new DocumentArea;
    // The main window takes ownership of the area and the status line, so neither is deleted here.
    window.setCentralWidget(area);
    window.setStatusBar(status_);
    documents_ = std::make_unique<DocumentManager>(*area, settings);
    commands_ = std::make_unique<CommandRouter>(window, *documents_, settings.shortcuts);
    // Comes last because it receives this context, whose documents and commands exist by now.
    runs_ = std::make_unique<RunController>(*this);
}

/// The windows go first, while everything that they use is still here.
AppContext::~AppContext() {
    documents_->DestroyAll();
}

void AppContext::RegisterTemplate(TemplateId id, WindowLayout layout,
                                  DocumentFactory createDocument) {
    const TemplateStrings& strings = StringsOfTemplate(id);
    // Registering an id again replaces its entry. Map nodes do not move, so pointers from Template
    // stay valid while other ids are added.
    templates_[id] = {strings.documentName, strings.filterName, strings.extension,
                      strings.icon,         std::move(layout),  std::move(createDocument)};
}

const DocumentTemplate* AppContext::Template(TemplateId id) const {
    const auto found = templates_.find(id);
    return found == templates_.end() ? nullptr : &found->second;
}

Document* AppContext::OpenDocumentFile(const std::filesystem::path& path) {
    if (path.empty()) return nullptr;
    if (settings_.modes.project != ProjectMode::None && HasExtension(path, ".ini")) {
        const DocumentTemplate* text = Template(TemplateId::Netlist);
        // The project is loaded before its window opens. Until a feature sets the hook, its
        // default returns false and the result is null.
        if (!hooks_.loadProjectFile(path) || !text) return nullptr;
        return documents_->OpenOrActivate(*text, path);
    }
    const TemplateId id = TemplateOfPath(path, settings_.operation.openDemosAsSchematics);
    const DocumentTemplate* kind = Template(id);
    if (!kind) {
        ShowMessage("%s\nFailed to open document.", path.string());
        return nullptr;
    }
    if (id == TemplateId::Symbol) return documents_->Open(*kind, path);
    // A waveform whose file is missing may still be open in a window; that window is then brought
    // forward instead of reporting an error.
    if (id == TemplateId::Waveform && !FileExists(path) &&
        !documents_->FindOpenDocument(*kind, path)) {
        ShowMessage("%s was not found.", path.string());
        return nullptr;
    }
    // A demo circuit may have been opened under the other choice of template.
    Document* open = IsAppFile(path) ? documents_->FindOpenDocumentAnyTemplate(path) : nullptr;
    // Passing the open window's own template lets the manager find that window instead of opening
    // the file a second time.
    return documents_->OpenOrActivate(open ? open->Template() : *kind, path);
}

void AppContext::NotifySettingsChanged() {
    status_->ShowSolverPane();
    for (View* view : documents_->Views()) view->OnSettingsChanged();
    emit SettingsChanged();
}

void AppContext::ResetAllEditModes() {
    for (View* view : documents_->Views()) view->CancelEditMode();
}

void AppContext::ShowBusyWindow(std::string_view text, std::chrono::milliseconds duration) {
    // The old notice goes before the checks, so an empty text just removes it. QPointer turns null
    // when its widget is destroyed elsewhere, and deleting null does nothing.
    delete busyWindow_;
    View* view = documents_->ActiveView();
    if (text.empty() || !view || !view->isVisible()) return;
    busyWindow_ = new BusyWindow(DisplayText(text), duration, *view);
}

void AppContext::RedrawBusyWindow() {
    // repaint() draws at once, whereas update() would wait for the event loop.
    if (busyWindow_) busyWindow_->repaint();
}

}  // namespace vorna
