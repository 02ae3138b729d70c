/*
 * Edits the lines of a text and keeps the history. Each user action runs inside Edit, which opens
 * a group with the present selection; Erase and InsertAtCaret do the work through InsertLine,
 * ReplaceLine and DeleteLine, and these put a record of each change into the group. A group with
 * records goes on the undo stack. Changing text_ by any other way would leave the history out of
 * step with the lines.
 */
#include "text_and_parts/library/text/text_buffer.h"

#include <ranges>

namespace vorna {
namespace {

std::vector<std::string> LinesToInsert(std::string_view text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        // The line feed itself fails IsTextChar and so does a carriage return, so "a\r\nb" gives
        // "a" and "b".
        if (c == '\n') lines.emplace_back();
        if (IsTextChar(c)) lines.back() += c;
    }
    return lines;
}

}  // namespace

bool IsTextChar(char c) {
    constexpr char kDelete = 0x7F;
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // refused.
    return c == '\t' || (static_cast<unsigned char>(c) >= ' ' && c != kDelete);
}

std::string TextBuffer::SelectedText() const {
    const TextPosition start = selection_.Start();
    const TextPosition end = selection_.End();
    std::string selected;
    for (int line = start.line; line < end.line; ++line) selected += text_.GetLine(line) + "\r\n";
    selected.append(text_.GetLine(end.line), 0, end.column);
    // The start is cut off last, so that end.column still counts from the line's beginning when
    // both ends are on one line: columns 2 to 5 of "abcdef" give "abcde" and then "cde".
    return selected.erase(0, start.column);
}

void TextBuffer::SetSelection(TextSelection selection) {
    selection_ = {ClampPosition(text_, selection.anchor), ClampPosition(text_, selection.caret)};
}

void TextBuffer::MoveCaret(TextPosition position, bool extend) {
    SetSelection({extend ? selection_.anchor : position, position});
}

bool TextBuffer::InsertText(std::string_view text) {
    if (text.empty()) return false;
    return Edit([&] {
        Erase(selection_);
        const std::vector<std::string> lines = LinesToInsert(text);
        InsertAtCaret(lines);
        if (lines.size() > 1) MoveCaret(EndOfLine(text_, Caret().line));
    });
}

bool TextBuffer::SplitLine() {
    return Edit([this] {
        Erase(selection_);
        // Two empty lines stand for a single line break between them.
        InsertAtCaret({"", ""});
    });
}

bool TextBuffer::DeleteSelection() {
    return Edit([this] { Erase(selection_); });
}

bool TextBuffer::DeleteBackward() {
    if (HasSelection()) return DeleteSelection();
    // At the start of the text CharacterLeft returns the caret itself; the range is then empty,
    // nothing is recorded and the result is false.
    return Edit([this] { Erase({CharacterLeft(text_, Caret()), Caret()}); });
}

bool TextBuffer::DeleteForward() {
    if (HasSelection()) return DeleteSelection();
    return Edit([this] { Erase({Caret(), CharacterRight(text_, Caret())}); });
}

void TextBuffer::Erase(const TextSelection& range) {
    if (range.IsEmpty()) return;
    const TextPosition start = range.Start();
    const TextPosition end = range.End();
    ReplaceLine(start.line, text_.GetLine(start.line).substr(0, start.column) +
                                text_.GetLine(end.line).substr(end.column));
    for (int line = end.line; line > start.line; --line) DeleteLine(line);
    MoveCaret(start);
}

void TextBuffer::InsertAtCaret(const std::vector<std::string>& lines) {
    if (lines.size() == 1 && lines.front().empty()) return;
    auto [line, column] = Caret();
    const std::string head = text_.GetLine(line).substr(0, column);
    const std::string tail = text_.GetLine(line).substr(column);
    ReplaceLine(line, head + lines.front());
    for (const std::string& text : lines | std::views::drop(1)) InsertLine(++line, text);
    MoveCaret(EndOfLine(text_, line));
    // The rest of the old line is put back after the caret is set, which leaves the caret between
    // the inserted text and that rest.
    if (!tail.empty()) ReplaceLine(line, text_.GetLine(line) + tail);
}

void TextBuffer::InsertLine(int index, std::string text) {
    text_.InsertLine(index, std::move(text));
    currentGroup_.records.push_back({EditKind::LineInserted, index, {}});
}

void TextBuffer::ReplaceLine(int index, std::string text) {
    currentGroup_.records.push_back(
        {EditKind::LineReplaced, index, text_.SetLine(index, std::move(text))});
}

void TextBuffer::DeleteLine(int index) {
    currentGroup_.records.push_back({EditKind::LineDeleted, index, text_.RemoveLine(index)});
}

bool TextBuffer::Edit(const std::function<void()>& action) {
    redoStack_.clear();
    currentGroup_ = {selection_};
    action();
    if (currentGroup_.records.empty()) return false;
    undoStack_.push_back(std::move(currentGroup_));
    return true;
}

/// Reversing a group records its reverse, so undo and redo are one operation.
bool TextBuffer::ApplyEditGroup(std::vector<EditGroup>& from, std::vector<EditGroup>& to) {
    if (from.empty()) return false;
    currentGroup_ = {selection_};
    for (auto& [kind, line, text] : from.back().records | std::views::reverse) {
        switch (kind) {
            case EditKind::LineInserted: DeleteLine(line); break;
            case EditKind::LineDeleted: InsertLine(line, std::move(text)); break;
            case EditKind::LineReplaced: ReplaceLine(line, std::move(text)); break;
        }
    }
    // Needs no clamping: the text is again the one to which this selection belonged.
    selection_ = from.back().selection;
    from.pop_back();
    to.push_back(std::move(currentGroup_));
    return true;
}

}  // namespace vorna
