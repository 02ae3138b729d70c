/*
 * Answers what the schematic model asks of its host: messages and questions become message boxes,
 * file requests a file dialog, and status texts go to the application's status line. It also owns
 * the project and the symbol table that the shared context is built from.
 */
#include "schematic/drawing/model_services.h"

#include "base/path.h"
#include "platform/dialogs/file_dialogs.h"
#include "platform/dialogs/messages.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

std::string TitleOrDefault(const std::string& title) {
    return title.empty() ? kApplicationTitle : title;
}

}  // namespace

// The class declares context_ after project_ and symbols_, so both exist when it is built from
// them; keep that order.
ModelServices::ModelServices(AppContext& app)
    : app_(app),
      symbols_(app.Paths().symbolDirectory),
      context_{app.Settings(), app.Paths(), project_, symbols_, *this} {}

void ModelServices::Show(const ModelMessage& message) {
    const bool isError = message.severity == ModelMessage::Severity::Error;
    // The qualifier is needed because the member Ask hides the free function.
    vorna::Ask({message.text, Buttons::Ok, isError ? MessageIcon::Error : MessageIcon::Warning,
                TitleOrDefault(message.title)});
}

bool ModelServices::Ask(const ModelQuestion& question) {
    const Buttons buttons = [&] {
        switch (question.buttons) {
            case ModelQuestion::Buttons::RetryCancel: return Buttons::RetryCancel;
            case ModelQuestion::Buttons::AbortRetryIgnore: return Buttons::AbortRetryIgnore;
            default: return Buttons::YesNo;
        }
    }();
    const Message message = {question.text, buttons, MessageIcon::Warning,
                             TitleOrDefault(question.title)};
    // Any answer but the cautious one counts as yes, so with three buttons the caller cannot tell
    // the other two apart.
    return vorna::Ask(message) != CautiousAnswer(buttons);
}

std::string ModelServices::StatusText() const {
    return app_.Status().GetStatusText();
}

void ModelServices::ShowStatusText(const std::string& text) {
    app_.Status().ShowStatusText(text);
}

const Sheet* ModelServices::FindOpenSchematicSheet(const std::filesystem::path& path) {
    // Calling an empty std::function would throw, so before a finder is set no sheet counts as
    // open.
    return findSheet_ ? findSheet_(path) : nullptr;
}

std::optional<std::filesystem::path> ModelServices::ChooseFileToOpen(
    const ModelFileRequest& request) {
    const auto known = chosenFiles_.find(request.title);
    if (known != chosenFiles_.end() && FileExists(known->second)) return known->second;
    const std::optional<std::filesystem::path> chosen =
        ChooseFile({.mode = FileDialogMode::Open,
                    .title = request.title,
                    .proposal = request.proposal,
                    .filters = ParseFileFilters(request.filters),
                    .defaultExtension = request.defaultExtension});
    // Cancelling stores nothing, so the next request with this title asks again.
    if (chosen) chosenFiles_[request.title] = *chosen;
    return chosen;
}

}  // namespace vorna
