/*
 * Cuts both texts into passages, each a model or the text around models, and rebuilds the user's
 * library with the downloaded models put in. Models are matched by name through a map to their
 * index in the merged list. What surrounds the models in the download is dropped.
 */
#include "text_and_parts/library/merge/model_text_merge.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/line_reader.h"
#include "base/text.h"
#include "text_and_parts/library/models/stock_model.h"

namespace vorna {
namespace {

constexpr std::string_view kHeader =
    "* Stock models: copyright Ambrelune Corporation. All rights reserved.\r\n*\r\n\r\n";

/// A stretch of a library's lines: one top-level model, or text to be carried over as it is.
struct Passage {
    std::optional<std::string> modelName;
    std::string text;
};

bool HoldsComment(std::string_view lines) {
    return std::ranges::any_of(SplitLines(lines), [](std::string_view line) {
        return TrimLeadingBlanks(line).starts_with('*') || line.find(';') != kNotFound;
    });
}

/// A model becomes one line, unless that would lose a comment within it. The models inside a
/// subcircuit are its own and count as other text.
std::vector<Passage> SplitIntoPassages(std::string_view text) {
    std::vector<Passage> passages;
    const char* taken = text.data();
    int subcircuitDepth = 0;
    LineReader reader(text);
    // The copied reader looks ahead without moving `reader`. It gives the place in `text` where
    // the card begins, which the joined card no longer shows.
    while (const auto firstLine = LineReader(reader).ReadTextLine()) {
        const std::string card = *reader.ReadLogicalLine();
        if (HasPrefixNoCase(".subckt", card)) ++subcircuitDepth;
        if (HasPrefixNoCase(".ends", card) && subcircuitDepth > 0) --subcircuitDepth;
        const auto name = ModelCardName(card);
        if (!name || subcircuitDepth > 0) continue;

        const char* end = text.data() + text.size() - reader.Rest().size();
        const std::string_view lines(firstLine->data(), end);
        passages.push_back({.text = std::string(taken, firstLine->data())});
        passages.push_back({std::string(*name), HoldsComment(lines) ? std::string(lines) : card});
        taken = end;
    }
    passages.push_back({.text = std::string(taken, text.data() + text.size())});
    return passages;
}

std::string JoinPassages(const std::vector<Passage>& passages) {
    std::string text;
    for (const Passage& passage : passages) {
        // Also ends a last line that lacked a line end, so an appended model starts on a line of
        // its own.
        for (const std::string_view line : SplitLines(passage.text)) text.append(line) += "\r\n";
    }
    return text;
}

}  // namespace

std::string MergeModelText(std::string_view user, std::string_view download) {
    std::vector<Passage> merged;
    NameMap<std::size_t> placeOfModel;
    for (Passage& passage : SplitIntoPassages(user)) {
        if (!passage.modelName || placeOfModel.emplace(*passage.modelName, merged.size()).second) {
            merged.push_back(std::move(passage));
        }
    }
    for (Passage& passage : SplitIntoPassages(download)) {
        if (!passage.modelName) continue;
        // With B at index 3 in a list of 6, a downloaded B overwrites index 3, and a new C gets
        // index 6, where an empty passage is added to receive it. A name repeated within the
        // download overwrites its own entry, so the last one wins.
        const auto [place, isNew] = placeOfModel.emplace(*passage.modelName, merged.size());
        if (isNew) merged.emplace_back();
        merged[place->second] = std::move(passage);
    }
    const std::string text = JoinPassages(merged);
    // A user's library that already starts with the header doesn't get it twice.
    return text.starts_with(kHeader) ? text : std::string(kHeader) + text;
}

}  // namespace vorna
