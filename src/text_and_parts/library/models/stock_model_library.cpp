/*
 * Holds the models of one library file that pass the current filter and answers lists and name
 * lookups from them. Both requests set the filter first, since a changed polarity empties the
 * list, and an empty list is what makes Load read the file.
 */
#include "text_and_parts/library/models/stock_model_library.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "text_and_parts/library/stock_library_host.h"

namespace vorna {

StockModelLibrary::StockModelLibrary(StockModelKind kind, const StandardLibraryPaths& paths,
                                     StockLibraryHost& host, Notation notation)
    : kind_(kind),
      path_(paths.*StockModelFileType(kind).standardPath),
      host_(host),
      notation_(notation) {}

std::vector<StockModel> StockModelLibrary::List(ModelPolarity polarity) {
    SetFilter(polarity);
    Load();
    return models_;
}

std::optional<StockModel> StockModelLibrary::FindByName(std::string_view name,
                                                        ModelPolarity polarity) {
    SetFilter(polarity);
    // A filled list is searched as it stands, so edits in an open window count here only after
    // Clear or a List.
    if (models_.empty()) Load();
    const auto found = std::ranges::find_if(
        models_, [name](const StockModel& model) { return EqualsNoCase(model.name, name); });
    if (found == models_.end()) return std::nullopt;
    return *found;
}

void StockModelLibrary::SetFilter(ModelPolarity polarity) {
    if (kind_ == StockModelKind::Diode) return;
    if (std::exchange(filter_, polarity) != polarity) Clear();
}

void StockModelLibrary::Load() {
    // Saving stands first in the condition so that it happens even when the list is empty, before
    // the file is read.
    if (host_.SaveOpenModelLibraries(kind_) || models_.empty()) ReadModels();
    while (models_.empty()) {
        const auto chosen = host_.ChooseLibraryFile(StockModelFileType(kind_));
        if (!chosen) return;
        path_ = *chosen;
        ReadModels();
    }
}

void StockModelLibrary::ReadModels() {
    models_ = ParseStockModels(kind_, ReadModelLibraryText(path_).value_or(""), notation_);
    if (filter_ == ModelPolarity::None) return;
    std::erase_if(models_, [this](const StockModel& model) { return model.polarity != filter_; });
}

}  // namespace vorna
