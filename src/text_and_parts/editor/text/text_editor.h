/// The editing of a text buffer on its canvas: keys, mouse, clipboard and search.
#pragma once

#include "text_and_parts/editor/text/text_canvas.h"

namespace vorna {

class TextEditor : public TextCanvas {
    Q_OBJECT

public:
    TextEditor(TextBuffer& buffer, const NetlistTextColors& colors, const QFont& font,
               int tabWidth);

    void Undo();
    void Redo();
    void CopySelection() const;
    void CutSelection();
    void PasteClipboard();
    void SelectAll();

    /// Selects the next match. Without one the caret goes to the end, where the next search wraps.
    void FindNext(std::string_view wanted);
    /// Lines count from 1; a number outside them means the nearest.
    void GoToLine(int number);

signals:
    void Edited();
    void EscapePressed();
    void PointerMoved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    /// Tab is typed like any other character.
    bool focusNextPrevChild(bool /*next*/) override { return false; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// Where a movement key takes the caret; nothing for other keys.
    std::optional<TextPosition> Destination(int key, bool control) const;
    void Type(const QString& text);
    void ShowOutcome(bool edited);
    void ShowCentered(bool edited);

    TextBuffer& buffer_;
    bool dragging_ = false;
};

}  // namespace vorna
