/*
 * Carries a document through naming, saving and closing. Save and SaveAs end in SaveTo, which
 * leaves the writing to OnSaveDocument; Close asks through SaveModified and then hands the
 * document to the manager's Discard. The manager must have set template_ and manager_ before any
 * of this runs.
 */
#include "platform/documents/document.h"

#include "platform/commands/standard_commands.h"
#include "platform/dialogs/messages.h"
#include "platform/documents/document_manager.h"
#include "settings/profile_settings.h"

namespace vorna {

Document::Document() {
    Bind(cmd::kSave, [this] { Save(); });
    Bind(cmd::kSaveAs, [this] { SaveAs(); });
    Bind(cmd::kClose, [this] { Close(); });
}

void Document::SetPath(const std::filesystem::path& path, AddToRecent recent) {
    // "/work/x/../a.txt" becomes "/work/a.txt", with the title "a.txt".
    path_ = std::filesystem::absolute(path).lexically_normal();
    SetTitle(path_.filename().string());
    if (recent == AddToRecent::Yes) manager_->AddRecentFile(path_);
    OnPathChanged();
}

void Document::SetTitle(std::string title) {
    title_ = std::move(title);
    emit TitleChanged();
}

bool Document::Save() {
    return path_.empty() ? SaveAs() : SaveTo(path_);
}

bool Document::SaveAs() {
    const std::optional<std::filesystem::path> path = ChooseFile(SaveAsRequest());
    if (!path || !SaveTo(*path)) return false;
    manager_->Settings().RememberWorkingDirectory(path_);
    return true;
}

bool Document::SaveTo(const std::filesystem::path& path) {
    if (!OnSaveDocument(path)) return false;
    modified_ = false;
    if (path != path_) SetPath(path);
    // Needed when the path is unchanged, as SetPath is then skipped.
    manager_->AddRecentFile(path_);
    return true;
}

FileRequest Document::SaveAsRequest() const {
    const std::string& extension = template_->extension;
    const std::filesystem::path& directory = manager_->Settings().workingDirectory;
    return {.mode = FileDialogMode::Save,
            .proposal = path_.empty() ? directory / (title_ + extension) : path_,
            .filters = {{template_->filterName, "*" + extension}, {"All Files (*.*)", "*.*"}},
            .defaultExtension = extension};
}

bool Document::SaveModified() {
    if (!modified_) return true;
    const std::string name = path_.empty() ? title_ : path_.string();
    const Answer answer = Ask({fmt::sprintf("Save changes to %s?", name), Buttons::YesNoCancel});
    // No allows closing and leaves the modified flag set. Yes allows it only if Save succeeds, so
    // cancelling the Save As dialog keeps the document open.
    return answer == Answer::No || (answer == Answer::Yes && Save());
}

bool Document::Close() {
    if (!SaveModified()) return false;
    manager_->Discard(*this);
    return true;
}

}  // namespace vorna
