/*
 * Turns key, mouse, clipboard and search input into changes of a text buffer and then brings the
 * canvas up to date. Commands and handlers act first on the buffer, which holds the text, the
 * selection and the caret, and then call ShowOutcome, ShowCentered or just Refresh, which differ
 * in how far the view follows the caret. The bool that the buffer's editing calls return decides
 * whether Edited is emitted.
 */
#include "text_and_parts/editor/text/text_editor.h"

#include <QKeyEvent>
#include <QThread>

#include "platform/artwork.h"
#include "platform/output/clipboard.h"
#include "platform/qt_text.h"

namespace vorna {

TextEditor::TextEditor(TextBuffer& buffer, const NetlistTextColors& colors, const QFont& font,
                       int tabWidth)
    : TextCanvas(buffer, colors, font, tabWidth), buffer_(buffer) {
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, move events would come only while a button is held, and PointerMoved would
    // not be emitted for plain hovering.
    viewport()->setMouseTracking(true);
}

void TextEditor::ShowOutcome(bool edited) {
    Refresh();
    EnsureCaretVisible();
    if (edited) emit Edited();
}

void TextEditor::ShowCentered(bool edited) {
    CenterLine(buffer_.Caret().line);
    ShowOutcome(edited);
}

// Commands.

void TextEditor::Undo() {
    ShowCentered(buffer_.Undo());
}

void TextEditor::Redo() {
    ShowCentered(buffer_.Redo());
}

void TextEditor::CopySelection() const {
    if (buffer_.HasSelection()) SetClipboardText(buffer_.SelectedText());
}

void TextEditor::CutSelection() {
    CopySelection();
    ShowOutcome(buffer_.DeleteSelection());
}

void TextEditor::PasteClipboard() {
    const WaitCursor wait;
    ShowOutcome(buffer_.InsertText(ClipboardText()));
}

void TextEditor::SelectAll() {
    buffer_.SelectAll();
    ShowOutcome(false);
}

void TextEditor::FindNext(std::string_view wanted) {
    constexpr unsigned long kVisibleJumpMilliseconds = 100;
    if (wanted.empty()) return;
    const TextPosition end = EndOfText(buffer_.Text());
    // A caret at the very end, where a failed search leaves it, means starting again from the top.
    if (buffer_.Caret() == end) {
        buffer_.MoveCaret({});
        ShowOutcome(false);
        // repaint() draws at once. The sleep blocks the event loop, so a queued update would show
        // the jump to the top only after it was over.
        viewport()->repaint();
        QThread::msleep(kVisibleJumpMilliseconds);
    }
    const std::optional<TextSelection> match = SearchText(buffer_.Text(), buffer_.Caret(), wanted);
    buffer_.SetSelection(match.value_or(TextSelection{end, end}));
    // Only Refresh, so the view isn't made to follow the caret to the end.
    if (!match) return Refresh();
    ShowCentered(false);
}

void TextEditor::GoToLine(int number) {
    buffer_.MoveCaret({std::max(number, 1) - 1, 0});
    ShowCentered(false);
}

// Keys.

std::optional<TextPosition> TextEditor::Destination(int key, bool control) const {
    const NetlistColorizer& text = buffer_.Text();
    const TextPosition caret = buffer_.Caret();
    const auto linesDown = [&](int count) {
        return TextPosition{caret.line + count, caret.column};
    };
    switch (key) {
        case Qt::Key_Left: return (control ? WordLeft : CharacterLeft)(text, caret);
        case Qt::Key_Right: return (control ? WordRight : CharacterRight)(text, caret);
        case Qt::Key_Up: return linesDown(-1);
        case Qt::Key_Down: return linesDown(1);
        case Qt::Key_PageUp: return linesDown(-VisibleLines());
        case Qt::Key_PageDown: return linesDown(VisibleLines());
        case Qt::Key_Home: return TextPosition{control ? 0 : caret.line, 0};
        case Qt::Key_End: return control ? EndOfText(text) : EndOfLine(text, caret.line);
        default: return std::nullopt;
    }
}

void TextEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers held = event->modifiers();
    if (const auto destination = Destination(key, held.testFlag(Qt::ControlModifier))) {
        buffer_.MoveCaret(*destination, held.testFlag(Qt::ShiftModifier));
        // The line is read back from the buffer, since the destination may have been outside the
        // text.
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) ScrollToLine(buffer_.Caret().line);
        return ShowOutcome(false);
    }
    switch (key) {
        case Qt::Key_Backspace: return ShowOutcome(buffer_.DeleteBackward());
        case Qt::Key_Delete: return ShowOutcome(buffer_.DeleteForward());
        case Qt::Key_Return:
        case Qt::Key_Enter: return ShowOutcome(buffer_.SplitLine());
        case Qt::Key_Escape: return emit EscapePressed();
        default: break;
    }
    const bool isChord = held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // An ignored event goes on to the parent widget, which thus gets the chords and the keys
    // without text.
    if (isChord || event->text().isEmpty()) return event->ignore();
    Type(event->text());
}

// Input goes in whole or not at all: one character that fails IsTextChar drops the rest too. An
// empty string would pass the test, so both callers stop it beforehand.
void TextEditor::Type(const QString& text) {
    const std::string typed = ToLatin1(text);
    if (std::ranges::all_of(typed, IsTextChar)) ShowOutcome(buffer_.InsertText(typed));
}

/// Characters that are composed of several keys, such as the micro sign, arrive here.
void TextEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) Type(event->commitString());
}

QVariant TextEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle) return CaretRectangle();
    return TextCanvas::inputMethodQuery(query);
}

// The mouse.

void TextEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    buffer_.MoveCaret(PositionAt(event->pos()), event->modifiers().testFlag(Qt::ShiftModifier));
    Refresh();
}

void TextEditor::mouseMoveEvent(QMouseEvent* event) {
    emit PointerMoved();
    if (!dragging_ || !event->buttons().testFlag(Qt::LeftButton)) return;
    buffer_.MoveCaret(PositionAt(event->pos()), true);
    Refresh();
}

void TextEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

void TextEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A double click arrives in place of the second press. With this false, moving on with the
    // button held doesn't replace the selected word.
    dragging_ = false;
    buffer_.SetSelection(WordAt(buffer_.Text(), PositionAt(event->pos())));
    Refresh();
}

}  // namespace vorna
