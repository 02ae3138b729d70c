/// What the fuzz targets share: a scratch directory for the readers that take a path, and the
/// surroundings that the schematic readers need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

#include "base/temporary_directory.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/library/symbol_table.h"
#include "schematic/model/model_context.h"
#include "schematic/model/model_host.h"
#include "settings/installation_paths.h"
#include "settings/profile_settings.h"

namespace vorna::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A private directory that lasts as long as the process.
const std::filesystem::path& Scratch();

/// Replaces the file `name` of the scratch directory with the bytes, and returns its path.
std::filesystem::path WriteInput(const std::filesystem::path& name, std::string_view bytes);

/// An installation that holds the symbols of the source tree, a design directory beside it, and a
/// user who never answers. Each input starts from the same state: `Reset` empties the design
/// directory and forgets what earlier inputs added to the library.
class SchematicWorld {
public:
    SchematicWorld();

    void Reset();

    const std::filesystem::path& Design() const { return design_; }
    const ModelContext& Context() const { return *context_; }

private:
    std::filesystem::path design_;
    ProfileSettings settings_;
    InstallationPaths paths_;
    ProjectEnvironment project_;
    std::unique_ptr<SymbolTable> symbols_;
    std::ostream nowhere_{nullptr};
    ConsoleModelHost host_{nowhere_};
    std::unique_ptr<ModelContext> context_;
};

}  // namespace vorna::fuzz
