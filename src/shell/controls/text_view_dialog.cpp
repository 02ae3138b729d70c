#include "shell/controls/text_view_dialog.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "base/file.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr QSize kInitialSize(760, 520);
constexpr double kPointSize = 10.2;
constexpr int kUsualTabWidth = 8;
constexpr int kTextMargin = 8;

QString Caption(const TextListing& listing) {
    const QString title = listing.title.empty() ? "SPICE Error Log" : DisplayText(listing.title);
    return listing.file.empty() ? title : title + ": " + PathToQString(listing.file);
}

}  // namespace

TextViewDialog::TextViewDialog(const TextListing& listing, QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit) {
    setWindowTitle(Caption(listing));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({"Courier New", font.family()});
    font.setPointSizeF(kPointSize);
    text_->setFont(font);
    text_->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(' ') *
                              (listing.tabWidth > 0 ? listing.tabWidth : kUsualTabWidth));
    text_->setFrameShape(QFrame::NoFrame);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->document()->setDocumentMargin(kTextMargin);
    text_->setPlainText(DisplayText(listing.text));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(text_);
    resize(kInitialSize);
}

void TextViewDialog::FindNext(const QString& text) {
    if (text_->textCursor().atEnd()) text_->moveCursor(QTextCursor::Start);
    if (!text_->find(text)) text_->moveCursor(QTextCursor::End);
}

void TextViewDialog::keyPressEvent(QKeyEvent* event) {
    if (!event->matches(QKeySequence::Find)) return QDialog::keyPressEvent(event);
    FindTextDialog dialog(find_, this);
    if (RunModal(dialog) && !find_.text.isEmpty()) FindNext(find_.text);
}

void ShowTextListing(const TextListing& listing) {
    TextViewDialog dialog(listing);
    RunModal(dialog);
}

void ShowErrorLog(const std::filesystem::path& log, int tabWidth) {
    try {
        ShowTextListing({.text = ReadFile(log), .file = log, .tabWidth = tabWidth});
    } catch (const FileError&) {
        ShowMessage("Trouble reading error log file: \"%s\"", log.string());
    }
}

void ShowNetlistFile(const std::filesystem::path& netlist) {
    try {
        ShowTextListing({.text = ReadFile(netlist), .title = "SPICE Netlist", .file = netlist});
    } catch (const FileError&) {
        ShowMessage("Trouble reading netlist file: \"%s\"", netlist.string());
    }
}

}  // namespace vorna
