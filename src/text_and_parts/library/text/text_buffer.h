/// The text that a text window edits: its lines, its selection and its unlimited history.
#pragma once

#include <functional>

#include "text_and_parts/library/text/text_positions.h"

namespace vorna {

/// A printable character, a tab, or any byte above 127.
bool IsTextChar(char c);

class TextBuffer {
public:
    /// From the bytes of a file. There is always at least one line.
    explicit TextBuffer(std::string_view bytes = {}) : text_(NetlistColorizer::ReadText(bytes)) {}

    const NetlistColorizer& Text() const { return text_; }

    const TextSelection& Selection() const { return selection_; }
    TextPosition Caret() const { return selection_.caret; }
    bool HasSelection() const { return !selection_.IsEmpty(); }
    /// With CR LF between its lines.
    std::string SelectedText() const;

    /// Positions beyond the text are brought back into it.
    void SetSelection(TextSelection selection);
    /// The anchor follows, unless the selection is to be extended.
    void MoveCaret(TextPosition position, bool extend = false);
    void SelectAll() { selection_ = {{}, EndOfText(text_)}; }

    // The user's actions. Each first deletes the selection, is one step of the history, and returns
    // whether the text has changed.

    /// For typing and pasting. A line feed ends a line, and other control characters are dropped.
    /// After several lines the caret goes to the end of the last, past what followed it before.
    bool InsertText(std::string_view text);
    bool SplitLine();
    bool DeleteSelection();
    /// These two delete one character or line end when nothing is selected.
    bool DeleteBackward();
    bool DeleteForward();

    bool CanUndo() const { return !undoStack_.empty(); }
    bool CanRedo() const { return !redoStack_.empty(); }
    bool Undo() { return ApplyEditGroup(undoStack_, redoStack_); }
    bool Redo() { return ApplyEditGroup(redoStack_, undoStack_); }

private:
    enum class EditKind { LineInserted, LineDeleted, LineReplaced };

    struct EditRecord {
        EditKind kind;
        int line;
        std::string text;  ///< Of the line before the change.
    };

    /// The changes of one action in their order, and the selection before them.
    struct EditGroup {
        TextSelection selection;
        std::vector<EditRecord> records{};
    };

    bool Edit(const std::function<void()>& action);
    bool ApplyEditGroup(std::vector<EditGroup>& from, std::vector<EditGroup>& to);

    // These record themselves in the current group.
    void InsertLine(int index, std::string text);
    void ReplaceLine(int index, std::string text);
    void DeleteLine(int index);
    void Erase(const TextSelection& range);
    void InsertAtCaret(const std::vector<std::string>& lines);

    NetlistColorizer text_;
    TextSelection selection_;
    EditGroup currentGroup_;
    std::vector<EditGroup> undoStack_;
    std::vector<EditGroup> redoStack_;
};

}  // namespace vorna
