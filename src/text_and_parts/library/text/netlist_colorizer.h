/// The lines of a text window. A change costs the same however many lines there are.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "text_and_parts/library/text/netlist_syntax.h"

namespace vorna {

/// An index outside the lines throws `std::out_of_range`.
class NetlistColorizer {
public:
    /// The lines of a file, and an empty one after them. LF, CR LF and a lone CR end a line.
    static NetlistColorizer ReadText(std::string_view bytes);
    /// Every line ends in CR LF; an empty last line is left out.
    std::string WriteText() const;

    int LineCount() const { return static_cast<int>(head_.size() + tail_.size()); }
    const std::string& GetLine(int index) const;
    int LineLength(int index) const { return static_cast<int>(GetLine(index).size()); }
    int MaxLineLength() const;
    /// Worked out when asked, so they are never stale after lines have moved.
    std::vector<TextClass> LineClasses(int index) const;

    /// The line count as the index appends.
    void InsertLine(int index, std::string text);
    /// Both return the text that the line had.
    std::string RemoveLine(int index);
    std::string SetLine(int index, std::string text);

private:
    void MoveGapTo(int index);

    // The text is split where it was last changed; the lines after that point are kept last first.
    std::vector<std::string> head_;
    std::vector<std::string> tail_;
    std::map<std::size_t, int> linesByLength_;
};

}  // namespace vorna
