/*
 * Deletes an installation after two checks and two questions. RunUninstall refuses while instances
 * are running or when the directory isn't a dedicated one. Then the dialog asks, asks again in
 * OnYes, and starts RemoveInstallation() on a BackgroundTask. The task accepts the dialog when the
 * work ends, and only an accepted dialog leads on to StartFinisher().
 */
#include "app/installation/uninstall_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/installation/background_task.h"
#include "app/installation/status_label.h"
#include "app/startup/instance_channel.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"
#include "update/desktop/uninstall.h"

namespace vorna {
namespace {

constexpr char kTitle[] = "Uninstall Wendril";
// Lets a caller tell the user's No or Cancel from EXIT_FAILURE, which stands for a refused
// directory or an UpdateError.
constexpr int kExitDeclined = 255;

class UninstallDialog final : public QDialog {
public:
    UninstallDialog(Uninstaller& uninstaller, std::string directory)
        : uninstaller_(uninstaller), directory_(std::move(directory)) {
        setWindowTitle(kTitle);
        question_->setTextFormat(Qt::PlainText);
        question_->setText(
            DisplayText(fmt::sprintf("Uninstalling Qvile will delete EVERY file in the "
                                     "directory\n\n%s\n\nDo you really wish to do this?",
                                     directory_)));
        connect(buttons_, &QDialogButtonBox::accepted, this, &UninstallDialog::OnYes);
        connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(question_);
        layout->addWidget(status_);
        layout->addWidget(buttons_);
        // Enter answers No, also before the user has moved the focus.
        QPushButton* no = buttons_->button(QDialogButtonBox::No);
        no->setDefault(true);
        no->setFocus();
    }

private:
    void OnYes() {
        const Message confirmation{
            .text = fmt::sprintf("Do you really wish to delete every file in\n%s?", directory_),
            .buttons = Buttons::YesNo,
            .title = kTitle,
            .cautiousByDefault = true};
        // Anything but Yes closes the whole dialog and doesn't lead back to the first question.
        if (Ask(confirmation) != Answer::Yes) return reject();
        question_->setEnabled(false);
        buttons_->button(QDialogButtonBox::Yes)->setEnabled(false);
        // Only the text changes; the button still rejects. The dialog then closes at once, and the
        // destructor of its task cancels the work and waits for it.
        buttons_->button(QDialogButtonBox::No)->setText("Cancel");
        task_.Start(
            [this](UpdateListener& listener) { uninstaller_.RemoveInstallation(listener); });
    }

    Uninstaller& uninstaller_;
    std::string directory_;
    QLabel* question_ = new QLabel;
    QLabel* status_ = NewStatusLabel();
    QDialogButtonBox* buttons_ = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No);
    // The last member, so it is destroyed first, and the work has stopped before directory_ and
    // the reference to the uninstaller go.
    BackgroundTask task_{
        [this](const auto& texts) { status_->setText(DisplayText(texts.progress)); },
        [this] { accept(); }};
};

}  // namespace

int RunUninstall(const InstallationPaths& paths) {
    if (CountRunningInstances() > 0) {
        ShowMessage(
            "Wendril can not be\nrunning during the uninstall process.\n\n"
            "Please close all instance(s) of\nWendril before\nuninstalling");
        return EXIT_SUCCESS;
    }
    if (!IsDedicatedInstallation(paths.directory)) {
        ShowMessage(
            "Nothing was removed:\n%s\nlacks the file \"%s\", so it may hold more than Wendril.",
            paths.directory.string(), kUninstallInfoName);
        return EXIT_FAILURE;
    }
    try {
        // Declared before the dialog and so destroyed after it, because the work may use it until
        // the dialog's destructor has finished waiting.
        Uninstaller uninstaller(paths);
        UninstallDialog dialog(uninstaller, paths.directory);
        // False after a No as well as after a Cancel during the removal, when some files may
        // already be gone.
        if (!RunModal(dialog)) return kExitDeclined;
        uninstaller.StartFinisher();
        return EXIT_SUCCESS;
    } catch (const UpdateError& error) {
        ShowMessage(error.what());
        return EXIT_FAILURE;
    }
}

}  // namespace vorna
