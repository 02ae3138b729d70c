/*
 * Runs the online update or the release generator on a BackgroundTask behind a modal dialog. Run
 * starts the work and waits in the dialog; the task closes it through accept() once the work has
 * ended, and Run then returns false for a cancellation or rethrows a failure on the calling
 * thread. The two entry points pass this on differently: the update throws in both cases, while
 * the generator shows a message and throws only for a failure.
 */
#include "app/installation/field_update_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/installation/background_task.h"
#include "app/installation/status_label.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"
#include "shell/http_client.h"
#include "update/release/release_generator.h"

namespace vorna {
namespace {

constexpr char kTitle[] = "Ambrelune Field Update Utility";
constexpr char kCancelled[] = "Canceled by request";

class FieldUpdateDialog final : public QDialog {
public:
    explicit FieldUpdateDialog(std::string quitQuestion) : quitQuestion_(std::move(quitQuestion)) {
        setWindowTitle(kTitle);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(status_);
        layout->addWidget(progress_);
        layout->addWidget(buttons);
    }

    /// False when the user cancelled the work, whatever became of it then. Throws UpdateError.
    bool Run(std::function<void(UpdateListener&)> work) {
        task_.Start(std::move(work));
        RunModal(*this);
        // Tested before the outcome: work that ended while the quit question was open still counts
        // as cancelled if the answer is Yes.
        if (cancelled_) return false;
        try {
            task_.ThrowIfFailed();
        } catch (const UpdateCancelled&) {
            return false;
        }
        return true;
    }

    /// The dialog stays until the work has stopped; it asks only once.
    void reject() override {
        // The base reject() isn't called, since it would close the dialog with the work still
        // running. After a Yes, further attempts return at once.
        if (cancelled_ ||
            Ask({quitQuestion_, Buttons::YesNo, MessageIcon::Question, kTitle}) != Answer::Yes)
            return;
        cancelled_ = true;
        task_.Cancel();
    }

private:
    void Show(const BackgroundTask::Texts& texts) {
        status_->setText(DisplayText(texts.status));
        progress_->setText(DisplayText(texts.progress));
    }

    std::string quitQuestion_;
    bool cancelled_ = false;
    QLabel* status_ = NewStatusLabel("Status:");
    QLabel* progress_ = NewStatusLabel();
    // Declared last so that it is destroyed first: its destructor waits for the work while the
    // other members still exist.
    BackgroundTask task_{[this](const auto& texts) { Show(texts); }, [this] { accept(); }};
};

}  // namespace

UpdateResult RunFieldUpdateDialog(const ProfileSettings& settings, const InstallationPaths& paths) {
    const Message introduction{
        "This utility will check the Ambrelune web site for\nnew models and a new version of "
        "Wendril.\n\n"
        "You may want to establish your internet connection\nin your usual manner before selecting "
        "\"OK\" to continue",
        Buttons::OkCancel};
    if (Ask(introduction) != Answer::Ok) throw UpdateError("Cancelled");

    const UpdateRequest request{.paths = paths,
                                .server = settings.UpdateServer(),
                                .publisherKey = settings.update.publisherKey,
                                .libraryKey = settings.libraryCipherKey,
                                .verifyChecksums = !settings.internet.skipChecksums};
    QtHttpClient client(settings.internet);
    // Written on the work's thread and read only after Run has returned true, when the work is
    // over. What the work refers to is declared before the dialog, and so outlives its task.
    UpdateResult result{};
    FieldUpdateDialog dialog(
        "Wendril is not yet updated...\n\n   Do you really want to you quit now?");
    const bool finished = dialog.Run(
        [&](UpdateListener& listener) { result = RunFieldUpdate(request, client, listener); });
    if (!finished) throw UpdateError(kCancelled);
    return result;
}

void RunReleaseGenerator(const ProfileSettings& settings, const InstallationPaths& paths) {
    FieldUpdateDialog dialog("Really quit generating the database file?");
    try {
        const bool finished = dialog.Run([&](UpdateListener& listener) {
            GenerateRelease(paths.directory, settings.update.signingKeyFile,
                            settings.libraryCipherKey, listener);
        });
        if (!finished) ShowMessage(kCancelled);
    } catch (const UpdateError& error) {
        ShowMessage(error.what());
        // Thrown on after the message, so that the caller learns of the failure too; a
        // cancellation returns normally.
        throw;
    }
}

}  // namespace vorna
