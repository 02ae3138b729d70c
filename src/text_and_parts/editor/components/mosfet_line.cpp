/*
 * Splits a MOSFET line into model, known parameters, "off" and the rest, and writes it back in a
 * fixed order. Parsing goes over the line twice: keyword searches fetch the values, then a walk
 * over the terms collects what is neither a parameter nor "off". Both passes use
 * kMosfetParameters, so a name added there is handled by each.
 */
#include "text_and_parts/editor/components/mosfet_line.h"

#include <algorithm>
#include <vector>

#include "base/keywords.h"
#include "base/text.h"
#include "symbol/analysis/command_tokens.h"

namespace vorna {
namespace {

/// The words of the text, split at blanks outside braces and quotes; an '=' with blanks around it
/// joins its two neighbours.
std::vector<std::string> Terms(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = kNotFound;
    // The extra round at text.size() closes a word that reaches the end.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || IsBlank(text[at])) {
            if (start != kNotFound) words.emplace_back(text.substr(start, at - start));
            start = kNotFound;
            continue;
        }
        if (start == kNotFound) start = at;
        const char c = text[at];
        std::size_t close = kNotFound;
        if (c == '{') close = FindMatchingBracket(text, at);
        if (c == '"' || c == '\'') close = text.find(c, at + 1);
        // Jumps to the closing character, so blanks in between don't split the word. If there is
        // none, reading goes on normally and blanks split again.
        if (close != kNotFound) at = close;
    }
    std::vector<std::string> terms;
    for (std::string& word : words) {
        // "w = 2u" arrives as three words and leaves as the one term "w=2u".
        if (!terms.empty() && (terms.back().ends_with('=') || word.starts_with('='))) {
            terms.back() += word;
        } else {
            terms.push_back(std::move(word));
        }
    }
    return terms;
}

bool IsParameter(std::string_view name) {
    return std::ranges::any_of(
        kMosfetParameters, [name](std::string_view known) { return EqualsNoCase(known, name); });
}

}  // namespace

MosfetLine ParseMosfetLine(std::string_view text) {
    const std::string joined = JoinDirectiveLines(text);
    MosfetLine line;
    for (std::size_t i = 0; i < kMosfetParameters.size(); ++i) {
        line.values[i] = GetKeywordValue(kMosfetParameters[i], joined).value_or("");
    }
    std::string_view rest = joined;
    line.model = NextWord(rest);
    const std::vector<std::string> terms = Terms(rest);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const std::string& term = terms[i];
        // Without an '=' the name is the whole term.
        const std::string_view name = std::string_view(term).substr(0, term.find('='));
        if (EqualsNoCase(term, "off")) {
            line.off = true;
        } else if (IsParameter(name)) {
            // The value was already fetched above, so the term is only skipped, together with the
            // next one if the name stands alone.
            if (name.size() == term.size() && i + 1 < terms.size()) ++i;  // "l 1u"
        } else {
            if (!line.others.empty()) line.others += ' ';
            line.others += term;
        }
    }
    return line;
}

std::string ComposeMosfetLine(const MosfetLine& line) {
    std::string text = line.model;
    for (std::size_t i = 0; i < kMosfetParameters.size(); ++i) {
        // A value of mere blanks counts as not given, or a bare "w=" would end up in the line.
        if (TrimBlanks(line.values[i]).empty()) continue;
        text += ' ';
        text += kMosfetParameters[i];
        text += '=';
        text += line.values[i];
    }
    // The order is fixed whatever the input had: "NM off w=2u foo=1" comes back as "NM w=2u foo=1
    // off".
    if (!line.others.empty()) text += ' ' + line.others;
    if (line.off) text += " off";
    return text;
}

}  // namespace vorna
