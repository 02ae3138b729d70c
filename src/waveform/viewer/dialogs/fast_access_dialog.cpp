/*
 * Converts a file on a worker thread while a modal dialog polls it once a second. OK creates the
 * worker and starts the timer; each tick copies the progress to the label until it reads "done",
 * and then the result is fetched and the dialog closes. Cancelling before the start closes at
 * once, but afterwards it only asks the worker to stop, and the dialog waits for "done" as usual.
 */
#include "waveform/viewer/dialogs/fast_access_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "platform/dialogs/messages.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"
#include "waveform/data/file/fast_access.h"

namespace vorna {
namespace {

constexpr char kCancelled[] = "    --- Cancelled ---";

class FastAccessDialog : public QDialog {
public:
    FastAccessDialog(const std::filesystem::path& path, double memoryShare, bool& converted)
        : path_(path), memoryShare_(memoryShare), converted_(converted) {
        setWindowTitle("Convert a .raw file to Fast Access Format");
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        auto* file = new QLineEdit(PathToQString(path));
        file->setReadOnly(true);
        file->setMinimumWidth(380);
        form->addRow("File:", file);
        layout->addLayout(form);
        status_ = new QLabel("Press OK to start file conversion.");
        layout->addWidget(status_);
        auto* note = new QLabel(
            "Fast Access is an alternative data file format that allows new plot traces to be "
            "loaded faster.");
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        layout->addWidget(note);
        buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttons_);
        connect(buttons_, &QDialogButtonBox::accepted, this, [this] { Start(); });
        connect(buttons_, &QDialogButtonBox::rejected, this, [this] { reject(); });
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    }

    void reject() override {
        // Escape and the window frame come through here too. Once a worker exists the dialog stays
        // open, because the polling still has to collect its end.
        if (!worker_) return QDialog::reject();
        buttons_->button(QDialogButtonBox::Cancel)->setEnabled(false);
        // Keeps the next ticks from replacing the cancelled text with progress again.
        cancelled_ = true;
        worker_->Cancel();
        status_->setText(kCancelled);
    }

private:
    void Start() {
        // The worker doubles as the sign that the conversion has started, so a second start does
        // nothing.
        if (worker_) return;
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
        worker_ = std::make_unique<FastAccessThread>(path_, memoryShare_);
        timer_.start(1000);
    }

    void Poll() {
        const std::string progress = worker_->ProgressText();
        status_->setText(cancelled_ ? kCancelled : ToQString(progress));
        if (progress != "done") return;
        // Stopped before the message is shown: a message box runs its own event loop, in which
        // another tick would enter `Poll` again.
        timer_.stop();
        const std::optional<std::string> message = worker_->ResultText();
        // No message means success. A file that was in the fast format already counts as converted
        // too, although its message is still shown.
        converted_ = !message || IsAlreadyFastAccessMessage(*message);
        if (message) ShowMessage(*message);
        // Also reached after a failure or a cancelled run, so acceptance alone does not mean
        // success.
        accept();
    }

    std::filesystem::path path_;
    double memoryShare_;
    // Refers to the caller's variable, which must outlive the dialog.
    bool& converted_;
    QLabel* status_;
    QDialogButtonBox* buttons_;
    QTimer timer_;
    std::unique_ptr<FastAccessThread> worker_;
    bool cancelled_ = false;
};

}  // namespace

bool RunFastAccessDialog(const std::filesystem::path& path, double memoryShare, bool sizeGrip) {
    bool converted = false;
    FastAccessDialog dialog(path, memoryShare, converted);
    dialog.setSizeGripEnabled(sizeGrip);
    dialog.adjustSize();
    dialog.setMinimumSize(dialog.sizeHint());
    // With equal minimum and maximum height, the window can only be made wider.
    dialog.setMaximumHeight(dialog.sizeHint().height());
    // Leaving before the start rejects the dialog; after it, `converted` decides.
    return RunModal(dialog) && converted;
}

}  // namespace vorna
