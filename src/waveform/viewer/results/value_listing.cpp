/*
 * Loads the whole data set and then sets out its first row as text, a heading with an aligned
 * table below; later rows are not looked at.
 */
#include "waveform/viewer/results/value_listing.h"

#include <fmt/format.h>

#include "waveform/data/raw_dataset.h"

namespace vorna {

namespace {

std::string ValueTable(const RawDataset& dataset) {
    std::string text = fmt::format("       --- {} ---\n\n", dataset.Header().plotName);
    // Without a row there is no value to read, so the heading stands alone.
    if (dataset.RowCount() == 0) return text;

    const std::vector<RawVariable>& variables = dataset.Variables();
    std::size_t nameWidth = 0;
    for (const RawVariable& variable : variables) {
        nameWidth = std::max(nameWidth, variable.name.size());
    }
    for (std::size_t index = 0; index < variables.size(); ++index) {
        const auto& [name, quantity] = variables[index];
        // Blanks after the colon line the values up: beside a longest name of five characters,
        // `ab` gets three.
        text += name + ':' + std::string(nameWidth - name.size(), ' ');
        text += fmt::format("  {:< 14g}{}\n", dataset.ValueAt(index, 0), quantity);
    }
    return text;
}

}  // namespace

TextListing ValueListing(RawDataset& dataset) {
    dataset.LoadAll();
    const RawHeader& header = dataset.Header();
    return {ValueTable(dataset), header.title.empty() ? header.plotName : header.title};
}

}  // namespace vorna
