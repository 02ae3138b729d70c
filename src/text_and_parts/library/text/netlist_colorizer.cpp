/*
 * Holds the lines in two stacks that meet at a gap: head_ has those before it in order, tail_
 * those after it in reverse. Edits first bring the gap to their line with MoveGapTo and then work
 * at the end of head_. InsertLine and RemoveLine also keep linesByLength_, from which the longest
 * length is read without a search.
 */
#include "text_and_parts/library/text/netlist_colorizer.h"

#include <stdexcept>

#include "base/text.h"

namespace vorna {
namespace {

void MoveLast(std::vector<std::string>& from, std::vector<std::string>& to) {
    to.push_back(std::move(from.back()));
    from.pop_back();
}

}  // namespace

NetlistColorizer NetlistColorizer::ReadText(std::string_view bytes) {
    NetlistColorizer text;
    while (!bytes.empty()) text.InsertLine(text.LineCount(), std::string(NextLine(bytes)));
    text.InsertLine(text.LineCount(), {});
    text.MoveGapTo(0);
    return text;
}

std::string NetlistColorizer::WriteText() const {
    std::string bytes;
    for (int index = 0; index < LineCount(); ++index) {
        const std::string& line = GetLine(index);
        if (!line.empty() || index + 1 < LineCount()) bytes.append(line).append("\r\n");
    }
    return bytes;
}

const std::string& NetlistColorizer::GetLine(int index) const {
    // With three lines in head_ and two in tail_, index 3 is tail_.at(1) and index 4 is
    // tail_.at(0).
    return index < std::ssize(head_) ? head_.at(index) : tail_.at(LineCount() - 1 - index);
}

int NetlistColorizer::MaxLineLength() const {
    return linesByLength_.empty() ? 0 : static_cast<int>(linesByLength_.rbegin()->first);
}

std::vector<TextClass> NetlistColorizer::LineClasses(int index) const {
    return ClassifyLine(GetLine(index), index == 0);
}

// Lines are moved one by one, so the cost grows with the distance from the last change.
void NetlistColorizer::MoveGapTo(int index) {
    if (index < 0 || index > LineCount()) throw std::out_of_range("No such line");
    while (std::ssize(head_) > index) MoveLast(head_, tail_);
    while (std::ssize(head_) < index) MoveLast(tail_, head_);
}

void NetlistColorizer::InsertLine(int index, std::string text) {
    MoveGapTo(index);
    ++linesByLength_[text.size()];
    head_.push_back(std::move(text));
}

std::string NetlistColorizer::RemoveLine(int index) {
    MoveGapTo(index + 1);
    std::string text = std::move(head_.at(index));
    head_.pop_back();
    // Lengths no longer in use are erased, since MaxLineLength takes the greatest key as it
    // stands.
    if (--linesByLength_[text.size()] == 0) linesByLength_.erase(text.size());
    return text;
}

std::string NetlistColorizer::SetLine(int index, std::string text) {
    std::string former = RemoveLine(index);
    // RemoveLine has left the gap at `index`, so nothing is moved here.
    InsertLine(index, std::move(text));
    return former;
}

}  // namespace vorna
