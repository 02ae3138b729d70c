/// The stock models of one kind that the component dialogs offer.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/notation.h"
#include "settings/installation_paths.h"
#include "text_and_parts/library/models/stock_model.h"

namespace vorna {

class StockLibraryHost;

/// Loads on demand from the standard file. When that holds no model of the wanted polarity the user
/// is asked for another file, which then takes its place. Used on the GUI thread only.
class StockModelLibrary {
public:
    StockModelLibrary(StockModelKind kind, const StandardLibraryPaths& paths,
                      StockLibraryHost& host, Notation notation = {});

    /// The models of a polarity; empty when there are none and the user chose no other file. A
    /// library that is open in a window is saved and read again first.
    std::vector<StockModel> List(ModelPolarity polarity = ModelPolarity::None);

    /// The first model of that name, in any case, among those of the polarity.
    std::optional<StockModel> FindByName(std::string_view name,
                                         ModelPolarity polarity = ModelPolarity::None);

    /// Makes the next request read the file again.
    void Clear() { models_.clear(); }

private:
    void SetFilter(ModelPolarity polarity);
    void Load();
    void ReadModels();

    StockModelKind kind_;
    std::filesystem::path path_;
    StockLibraryHost& host_;
    Notation notation_;
    ModelPolarity filter_ = ModelPolarity::None;
    std::vector<StockModel> models_;  ///< Those that pass the filter; empty until loaded.
};

}  // namespace vorna
