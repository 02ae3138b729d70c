/*
 * Translates between Qt's "\n" and the CR LF of stored text, and sorts Enter keys into new lines
 * and the dialog's default button.
 */
#include "symbol/dialogs/multi_line_edit.h"

#include <QKeyEvent>

#include "base/text.h"
#include "platform/qt_text.h"

namespace vorna {

MultiLineEdit::MultiLineEdit(int visibleLines) : visibleLines_(visibleLines) {
    setTabChangesFocus(true);
}

std::string MultiLineEdit::Text() const {
    return ReplaceAll(ToLatin1(toPlainText()), "\n", "\r\n");
}

void MultiLineEdit::SetText(std::string_view text) {
    // Setting equal text would still reset the caret and the undo history.
    if (text == Text()) return;
    setPlainText(ToQString(text));
    moveCursor(QTextCursor::End);
}

QSize MultiLineEdit::sizeHint() const {
    // Frame and margin count twice, for top and bottom.
    const int border = 2 * (frameWidth() + qRound(document()->documentMargin()) + 1);
    return {QPlainTextEdit::sizeHint().width(), visibleLines_ * fontMetrics().height() + border};
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool isModified =
        event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::ShiftModifier);
    if ((isEnter && isModified) || event->keyCombination() == (Qt::CTRL | Qt::Key_M)) {
        insertPlainText("\n");
        ensureCursorVisible();
    } else if (isEnter) {
        // An ignored key goes on to the parent, where the dialog presses its default button.
        event->ignore();
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
}

}  // namespace vorna
