/// The stock model libraries and stock part databases that the component dialogs search, shared by
/// every window of the program.
#pragma once

#include <array>
#include <memory>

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

private:
    std::unique_ptr<StockLibraryHost> host_;
    std::array<std::unique_ptr<StockModelLibrary>, 4> models_;
    std::array<std::unique_ptr<StockPartDatabase>, 4> parts_;
};

}  // namespace vorna
