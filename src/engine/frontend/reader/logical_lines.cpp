#include "engine/frontend/reader/logical_lines.h"

#include <algorithm>
#include <utility>

#include "base/encoding.h"
#include "base/keywords.h"
#include "base/text.h"

namespace vorna {
namespace {

using enum DotCard;

constexpr std::string_view kActiveCommentPrefix = "*!Wendril: ";
constexpr std::string_view kCommentStarts = "*;$#";

constexpr std::pair<std::string_view, DotCard> kKeywords[] = {
    {"ac", kAc},           {"backanno", kBackanno},
    {"dc", kDc},           {"end", kEnd},
    {"endl", kEndl},       {"ends", kEnds},
    {"four", kFour},       {"fourier", kFour},
    {"func", kFunc},       {"function", kFunc},
    {"glo", kGlobal},      {"global", kGlobal},
    {"ic", kIc},           {"inc", kInclude},
    {"include", kInclude}, {"lib", kLib},
    {"library", kLib},     {"mark", kMark},
    {"meas", kMeas},       {"measure", kMeas},
    {"model", kModel},     {"net", kNet},
    {"node", kNodeset},    {"nodeset", kNodeset},
    {"noise", kNoise},     {"op", kOp},
    {"opt", kOptions},     {"option", kOptions},
    {"options", kOptions}, {"par", kParam},
    {"param", kParam},     {"params", kParam},
    {"save", kSave},       {"step", kStep},
    {"subckt", kSubckt},   {"temp", kTemp},
    {"tf", kTf},           {"tran", kTran},
};

std::string_view Keyword(const NetlistCard& card) {
    const std::string_view text = std::string_view(card.text).substr(1);
    return {text.begin(), std::ranges::find_if(text, IsKeywordBoundary)};
}

std::string_view WithoutTrailingComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"') quoted = !quoted;
        if (line[at] == ';' && !quoted) return line.substr(0, at);
    }
    return line;
}

/// What the line holds besides comments and surrounding blanks.
std::string_view Content(std::string_view line) {
    line = TrimLeadingBlanks(line);
    if (HasPrefixNoCase(kActiveCommentPrefix, line)) {
        line = TrimLeadingBlanks(line.substr(kActiveCommentPrefix.size()));
    }
    if (line.empty() || kCommentStarts.find(line[0]) != kNotFound) return {};
    return TrimTrailingBlanks(WithoutTrailingComment(line));
}

std::string CardStart(std::string_view content) {
    if (content[0] != '.' && content[0] != ',') return std::string(content);
    content.remove_prefix(content.substr(1).starts_with('.') ? 2 : 1);
    return "." + std::string(TrimLeadingBlanks(content));
}

/// Brings the three characters of the language that lie outside ASCII to their Latin-1 bytes.
void NormalizeEncoding(NetlistCard& card) {
    const auto isAscii = [](unsigned char byte) { return byte < 0x80; };
    if (std::ranges::all_of(card.text, isAscii)) return;
    const DotCard kind = ClassifyCard(card);
    if (kind == kInclude || kind == kLib) return;
    card.text = ReplaceAll(NormalizeMicroSigns(card.text), "\xC2\xA7", "\xA7");
    if (card.text.starts_with("\xC3\x85")) card.text.replace(0, 2, "\xC5");
}

}  // namespace

std::vector<NetlistCard> SplitIntoCards(std::string_view text, int firstLine,
                                        const NetlistSource& source) {
    std::vector<NetlistCard> cards;
    cards.reserve(std::ranges::count(text, '\n') + 1);
    for (int line = firstLine; !text.empty(); ++line) {
        const std::string_view content = Content(NextLine(text));
        if (content.empty()) continue;
        if (content[0] == '+' && !cards.empty()) {
            cards.back().text.append(" ").append(TrimLeadingBlanks(content.substr(1)));
            continue;
        }
        NetlistCard card{.source = &source, .line = line, .text = CardStart(content)};
        if (ClassifyCard(card) == kEnd) break;
        cards.push_back(std::move(card));
    }
    std::ranges::for_each(cards, NormalizeEncoding);
    return cards;
}

DotCard ClassifyCard(const NetlistCard& card) {
    if (card.text[0] != '.') return kNone;
    const std::string_view keyword = Keyword(card);
    for (const auto& [name, kind] : kKeywords) {
        if (EqualsNoCase(name, keyword)) return kind;
    }
    return kUnknown;
}

std::string_view CardArguments(const NetlistCard& card) {
    return TrimLeadingBlanks(std::string_view(card.text).substr(1 + Keyword(card).size()));
}

}  // namespace vorna
