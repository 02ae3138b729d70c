/// Searches the stock parts of one kind for those that fit the values typed into a dialog.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "settings/installation_paths.h"
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

class StockLibraryHost;

/// A 0 anywhere sets no limit, and a part's own 0 passes every limit.
struct PartQuery {
    double lowest = 0;
    double nominal = 0;
    double highest = 0;
    PartRecord worst;  ///< The least ratings and the greatest losses that will do.
};

/// The parts that fit: nearest to the nominal value first; without one, ascending from the lowest
/// or descending from the highest; without any, in the order given.
std::vector<PartRecord> SelectParts(PartKind kind, std::span<const PartRecord> records,
                                    const PartQuery& query);

/// Loads on demand: from an open library of the kind, else from the standard file, else from a
/// file that the user chooses. Used on the GUI thread only.
class StockPartDatabase {
public:
    StockPartDatabase(PartKind kind, const StandardLibraryPaths& paths, StockLibraryHost& host);

    /// Empty when nothing fits, or when there is no library and the user chose none.
    std::vector<PartRecord> Query(const PartQuery& query);

    /// To be called whenever a library of the kind is created, opened, changed, saved or closed.
    void Reset() { records_.clear(); }

private:
    void Load();

    PartKind kind_;
    std::filesystem::path standardPath_;
    StockLibraryHost& host_;
    std::vector<PartRecord> records_;  ///< Empty until loaded.
};

}  // namespace vorna
