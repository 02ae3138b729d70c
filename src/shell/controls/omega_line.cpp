#include "shell/controls/omega_line.h"

#include "shell/controls/omega_text.h"

namespace vorna {

QString OmegaLine::SelectedText() const {
    return text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

QString OmegaLine::ShownUpTo(int index) const {
    int boundary = 0;
    while (boundary < std::min(index, Length())) boundary = GlyphAfter(boundary);
    return OmegaDisplayText(text_.left(boundary), useOmega_);
}

int OmegaLine::GlyphAfter(int index) const {
    return std::min(index + (IsOmegaAt(index) ? kOhmMarkerLength : 1), Length());
}

int OmegaLine::GlyphBefore(int index) const {
    return std::max(index - (IsOmegaAt(index - kOhmMarkerLength) ? kOhmMarkerLength : 1), 0);
}

void OmegaLine::SetText(const QString& text) {
    text_ = text;
    for (int* index : {&anchor_, &end_, &caret_}) *index = std::min(*index, Length());
}

void OmegaLine::MoveCaret(int index, bool extend) {
    caret_ = end_ = index;
    if (!extend) anchor_ = index;
}

void OmegaLine::SelectAll(int caret) {
    anchor_ = 0;
    end_ = Length();
    caret_ = caret;
}

void OmegaLine::OrderSelection() {
    if (anchor_ > end_) std::swap(anchor_, end_);
}

void OmegaLine::Type(QChar character) {
    Remove(SelectionStart(), SelectionEnd());
    if (overwrite_) Remove(caret_, GlyphAfter(caret_));
    text_.insert(caret_, character);
    MoveCaret(caret_ + 1);
}

void OmegaLine::Backspace() {
    Remove(anchor_ == end_ ? GlyphBefore(anchor_) : SelectionStart(), SelectionEnd());
}

void OmegaLine::Delete() {
    Remove(SelectionStart(), anchor_ == end_ ? anchor_ + 1 : SelectionEnd());
}

bool OmegaLine::IsOmegaAt(int index) const {
    return useOmega_ && IsOhmMarkerAt(text_, index);
}

void OmegaLine::Remove(int start, int end) {
    text_.remove(start, end - start);
    MoveCaret(start);
}

}  // namespace vorna
