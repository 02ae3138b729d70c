/// The text, selection and caret of an omega edit field. A glyph is one character, or the three
/// letters of an "ohm" that is shown as an omega.
#pragma once

#include <QString>
#include <algorithm>

namespace vorna {

class OmegaLine {
public:
    explicit OmegaLine(bool useOmega) : useOmega_(useOmega) {}

    const QString& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    int Caret() const { return caret_; }
    int SelectionStart() const { return std::min(anchor_, end_); }
    int SelectionEnd() const { return std::max(anchor_, end_); }
    QString SelectedText() const;

    /// What is shown for the characters before `index`.
    QString ShownUpTo(int index) const;
    int GlyphAfter(int index) const;
    int GlyphBefore(int index) const;

    /// Replaces the text, keeping the selection as far as the new text reaches.
    void SetText(const QString& text);

    /// Moves the caret; with `extend` the selection follows it from its anchor.
    void MoveCaret(int index, bool extend = false);
    void SelectAll(int caret);
    /// Puts the anchor at the start of the selection, from where Shift extends it.
    void OrderSelection();
    void ToggleOverwrite() { overwrite_ = !overwrite_; }

    void Type(QChar character);
    void Backspace();
    void Delete();

private:
    bool IsOmegaAt(int index) const;

    /// Removes the characters from `start` up to `end`, and puts the caret there.
    void Remove(int start, int end);

    bool useOmega_;
    bool overwrite_ = false;
    QString text_;
    int anchor_ = 0;
    int end_ = 0;
    int caret_ = 0;
};

}  // namespace vorna
