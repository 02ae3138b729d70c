/*
 * Gives each character of a netlist line a class, and each class its colour. A line is judged by
 * itself, without its neighbours, and the caller says whether it is the title.
 */
#include "text_and_parts/library/text/netlist_syntax.h"

#include <algorithm>

#include "base/line_kinds.h"
#include "base/text.h"

namespace vorna {
namespace {

/// A comment to other programs; the simulator reads what follows it.
constexpr std::string_view kActiveCommentPrefix = "*!Wendril: ";

TextClass ClassOfCard(std::string_view card) {
    if (IsCommentLine(card)) return TextClass::Comment;
    if (IsDotCommandLine(card)) return TextClass::DotCommand;
    return IsContinuationLine(card) ? TextClass::Continuation : TextClass::Ordinary;
}

}  // namespace

std::vector<TextClass> ClassifyLine(std::string_view line, bool isTitle) {
    // Everything starts as a comment and the card is painted over it, so the active prefix and the
    // part from the semicolon on keep that class.
    std::vector<TextClass> classes(line.size(), TextClass::Comment);
    if (isTitle) return classes;
    const size_t start = line.starts_with(kActiveCommentPrefix) ? kActiveCommentPrefix.size() : 0;
    // Without a semicolon the count is still larger than the rest of the line, and substr cuts it
    // to fit.
    const std::string_view card = line.substr(start, line.find(';') - start);
    std::fill_n(classes.begin() + std::ptrdiff_t(start), card.size(),
                ClassOfCard(line.substr(start)));
    return classes;
}

Rgb NetlistTextColor(TextClass textClass, const NetlistTextColors& colors) {
    switch (textClass) {
        case TextClass::Ordinary: return colors.normal;
        case TextClass::Comment: return colors.comment;
        case TextClass::DotCommand: return colors.dotCommand;
        case TextClass::Continuation: return colors.continuation;
    }
    // Reached only by a value that is none of the enumerators.
    return colors.background;
}

}  // namespace vorna
