/*
 * Runs message boxes, file dialogs, modal dialogs and menus behind one replaceable object.
 * CurrentPrompter picks the scoped prompter if one is set, else a single window prompter. In the
 * latter, Ask and ChooseFiles build a dialog and pass it to RunDialog, which lends it an owner,
 * widens it for its title and executes it. ScopedPrompters must end in the reverse order of their
 * construction, because each puts back the pointer it found.
 */
#include "platform/dialogs/prompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <utility>

#include "platform/qt_text.h"

namespace vorna {
namespace {

// Not owned. Null means that real windows are shown.
Prompter* scopedPrompter = nullptr;

QMessageBox::StandardButtons StandardButtons(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: break;
        case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached for Ok. Without a default label in the switch, the compiler can warn when a new
    // enumerator is left out.
    return QMessageBox::Ok;
}

QMessageBox::Icon StandardIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Warning: break;
        case MessageIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::Warning;
}

/// Qt reads the patterns from the last parentheses and can hide them, leaving the name as given.
QStringList NameFilters(const std::vector<FileFilter>& filters) {
    QStringList nameFilters;
    for (const FileFilter& filter : filters) {
        // Qt separates patterns by spaces, and "*" also matches names without a dot. The name
        // "Text" with "*.txt;*.*" becomes "Text (*.txt *)".
        const QString patterns = ToQString(filter.patterns).replace("*.*", "*").replace(';', ' ');
        nameFilters << ToQString(filter.name) + " (" + patterns + ")";
    }
    return nameFilters;
}

/// Some dialogs report the filter whole, others only the part that they show.
int SelectedFilterIndex(const QFileDialog& dialog, const QStringList& nameFilters) {
    // Matching by prefix covers both forms: "Text" and "Text (*.txt)" each find the entry "Text
    // (*.txt)". No match gives 0, the first filter.
    const auto selected = std::ranges::find_if(nameFilters, [&](const QString& filter) {
        return filter.startsWith(dialog.selectedNameFilter());
    });
    return selected == nameFilters.end() ? 0 : static_cast<int>(selected - nameFilters.begin());
}

/// Lets the user pick several files, yet also type the name of one that does not exist.
class OpenManyDialog : public QFileDialog {
public:
    OpenManyDialog() {
        // Comes first because the line edit and button box looked up below are widgets of Qt's own
        // dialog; a native one has no such children.
        setOption(DontUseNativeDialog);
        setFileMode(ExistingFiles);
        connect(findChild<QLineEdit*>("fileNameEdit"), &QLineEdit::textChanged, this, [this] {
            if (!NamesNewFile()) return;
            // Qt disables Open for a name that does not exist. Slots run in the order of their
            // connection, so this one comes after Qt's own check and has the last word.
            findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->setEnabled(true);
        });
    }

protected:
    // QFileDialog::accept would refuse a missing file and stay open, so a new name goes straight
    // to the base class that only closes the dialog.
    void accept() override { NamesNewFile() ? QDialog::accept() : QFileDialog::accept(); }

private:
    bool NamesNewFile() const {
        const QStringList files = selectedFiles();
        // Holds for a single name only. If two are typed and one is missing, Qt's usual check
        // applies.
        return files.size() == 1 && !QFileInfo::exists(files.first());
    }
};

/// Qt's own file dialog opens so narrow, and with such narrow columns, that it cuts the size,
/// type and date of each file; this leaves room for them beside a long name.
void MakeRoomForDetails(QFileDialog& dialog) {
    const QFontMetrics metrics(dialog.font());
    const QSize roomy(150 * metrics.averageCharWidth(), 30 * metrics.height());
    dialog.resize(dialog.sizeHint().expandedTo(roomy));
    auto* details = dialog.findChild<QTreeView*>("treeView");
    auto* files = dialog.findChild<QFileSystemModel*>();
    // A native dialog lacks these children, and then only the size above is set.
    if (!details || !files) return;
    // The widths depend on the rows, which are known only once a directory has been read, so the
    // columns are fitted after each load. Column 0, the name, keeps its width.
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
        for (int column = 1; column < details->header()->count(); ++column) {
            details->resizeColumnToContents(column);
        }
    });
}

std::unique_ptr<QFileDialog> MakeFileDialog(FileDialogMode mode) {
    if (mode == FileDialogMode::OpenMany) return std::make_unique<OpenManyDialog>();
    auto dialog = std::make_unique<QFileDialog>();
    // Save sets no file mode: Qt's default, AnyFile, lets the user name a file that does not exist
    // yet.
    if (mode == FileDialogMode::Save) dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (mode == FileDialogMode::Open) dialog->setFileMode(QFileDialog::ExistingFile);
    if (mode == FileDialogMode::Directory) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    }
    return dialog;
}

void Propose(QFileDialog& dialog, const std::filesystem::path& proposal) {
    std::error_code ignored;
    // The overload with an error code does not throw; a path that cannot be examined counts as no
    // directory. "/work" just opens that directory, while "/work/a.txt" opens it and fills in
    // "a.txt". An empty proposal leaves Qt's starting place.
    if (std::filesystem::is_directory(proposal, ignored)) {
        dialog.setDirectory(PathToQString(proposal));
    } else if (!proposal.empty()) {
        dialog.setDirectory(PathToQString(proposal.parent_path()));
        dialog.selectFile(PathToQString(proposal.filename()));
    }
}

/// A window manager cuts a title that is wider than its window, so a dialog opens wide enough to
/// show its own beside the title bar's icon and buttons.
void MakeRoomForTitle(QDialog& dialog) {
    QFont bold = dialog.font();
    bold.setBold(true);
    const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    // A title 300 pixels wide in bold and a title bar 30 high ask for 300 + 5 * 30 = 450.
    const int wanted = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 5 * titleBar;
    // A dialog that was never shown or resized has no meaningful size yet, so its hint counts
    // instead. After MakeRoomForDetails the explicit size is kept.
    const QSize size = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    if (size.width() < wanted) dialog.resize(wanted, size.height());
}

// Keeps no state between calls, so one instance can serve nested dialogs. It creates widgets and
// therefore must be used on the GUI thread.
class WindowPrompter : public Prompter {
public:
    Answer Ask(const Message& message) override {
        QMessageBox box(StandardIcon(message.icon), DisplayText(message.title),
                        DisplayText(message.text), StandardButtons(message.buttons));
        // Otherwise Qt would guess the format and could render a text containing tags as rich
        // text.
        box.setTextFormat(Qt::PlainText);
        if (message.staysOnTop) box.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (message.cautiousByDefault) {
            const bool cancels = CautiousAnswer(message.buttons) == Answer::Cancel;
            box.setDefaultButton(cancels ? QMessageBox::Cancel : QMessageBox::No);
        }
        switch (RunDialog(box)) {
            case QMessageBox::Ignore:
            case QMessageBox::Retry:
            case QMessageBox::Ok: return Answer::Ok;
            case QMessageBox::Yes: return Answer::Yes;
            case QMessageBox::No: return Answer::No;
            // Takes Cancel and Abort; for AbortRetryIgnore, CautiousAnswer gives Cancel.
            default: return CautiousAnswer(message.buttons);
        }
    }

    FileChoice ChooseFiles(const FileRequest& request) override {
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request.mode);
        // Connects to the file model before Propose changes the directory, so that this load is
        // followed too.
        MakeRoomForDetails(*dialog);
        const QStringList filters = NameFilters(request.filters);
        if (!request.title.empty()) dialog->setWindowTitle(ToQString(request.title));
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setNameFilters(filters);
        // The filters must be set before one can be selected. value() tolerates an index outside
        // the list, which operator[] does not.
        dialog->selectNameFilter(filters.value(request.filterIndex));
        dialog->setDefaultSuffix(ToQString(request.defaultExtension));
        Propose(*dialog, request.proposal);
        if (RunDialog(*dialog) != QDialog::Accepted) return {};

        FileChoice choice;
        for (const QString& file : dialog->selectedFiles()) choice.paths.push_back(ToPath(file));
        choice.filterIndex = SelectedFilterIndex(*dialog, filters);
        return choice;
    }

    int RunDialog(QDialog& dialog) override {
        QWidget* owner = dialog.parentWidget() ? nullptr : QApplication::activeWindow();
        // The flags are passed along because setParent without them would turn the dialog into a
        // plain child widget inside its owner.
        if (owner) dialog.setParent(owner, dialog.windowFlags());
        MakeRoomForTitle(dialog);
        const int result = dialog.exec();
        // The caller owns the dialog, often on the stack, so the borrowed parent must not keep it
        // as a child that it would delete.
        if (owner) dialog.setParent(nullptr, dialog.windowFlags());
        return result;
    }

    void RunMenu(QMenu& menu, const QPoint& screenPosition) override { menu.exec(screenPosition); }
};

}  // namespace

Prompter& CurrentPrompter() {
    static WindowPrompter windowPrompter;
    return scopedPrompter ? *scopedPrompter : windowPrompter;
}

ScopedPrompter::ScopedPrompter(Prompter& prompter)
    : previous_(std::exchange(scopedPrompter, &prompter)) {}

ScopedPrompter::~ScopedPrompter() {
    scopedPrompter = previous_;
}

bool RunModal(QDialog& dialog) {
    return CurrentPrompter().RunDialog(dialog) == QDialog::Accepted;
}

}  // namespace vorna
