/// The stock model libraries and stock part databases that the component dialogs search, shared by
/// every window of the program.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "text_and_parts/library/models/stock_model_library.h"
#include "text_and_parts/library/parts/stock_part_database.h"
#include "text_and_parts/library/stock_library_host.h"

namespace vorna {

class AppContext;

/// Reach it through `AppContext::Shared<StockLibraries>()`.
class StockLibraries {
public:
    explicit StockLibraries(AppContext& context);
    ~StockLibraries();

    StockModelLibrary& Models(StockModelKind kind) {
        return *models_[static_cast<std::size_t>(kind)];
    }
    StockPartDatabase& Parts(PartKind kind) { return *parts_[static_cast<std::size_t>(kind)]; }

    /// The models of a polarity, in the order that a selection dialog last sorted them into, for
    /// as long as the library holds the same models.
    std::vector<StockModel> ListModels(StockModelKind kind, ModelPolarity polarity);
    void KeepOrder(StockModelKind kind, ModelPolarity polarity,
                   const std::vector<StockModel>& models);

private:
    std::unique_ptr<StockLibraryHost> host_;
    std::array<std::unique_ptr<StockModelLibrary>, 4> models_;
    std::array<std::unique_ptr<StockPartDatabase>, 4> parts_;
    /// The cards of the models in their sorted order.
    std::map<std::pair<StockModelKind, ModelPolarity>, std::vector<std::string>> orders_;
};

}  // namespace vorna
