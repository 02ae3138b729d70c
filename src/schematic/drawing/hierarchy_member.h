/// What schematic and symbol documents know of the hierarchy from which they were opened.
#pragma once

#include <filesystem>

namespace vorna {

struct HierarchyRoot {
    std::filesystem::path path;       ///< The top-level schematic; empty in that schematic itself.
    std::filesystem::path directory;  ///< Searched first for symbols and blocks.
};

/// A second base class of those documents, by which the two editors hand the root to each other.
class HierarchyMember {
public:
    virtual ~HierarchyMember() = default;

    const HierarchyRoot& Root() const { return root_; }
    void SetRoot(HierarchyRoot root) { root_ = std::move(root); }

private:
    HierarchyRoot root_;
};

}  // namespace vorna
