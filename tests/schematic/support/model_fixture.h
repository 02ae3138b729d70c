/// A private installation, a design directory and a scripted user, for tests of the schematic
/// model.
#pragma once

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/library/project_environment.h"
#include "schematic/model/library/symbol_table.h"
#include "schematic/model/model_context.h"
#include "schematic/model/model_host.h"
#include "schematic/model/records/sheet.h"
#include "settings/installation_paths.h"
#include "settings/profile_settings.h"
#include "tests/support/scratch_directory.h"

namespace vorna {

void PrintTo(Point point, std::ostream* stream);
void PrintTo(const Box& box, std::ostream* stream);

class RecordingHost : public ModelHost {
public:
    void Show(const ModelMessage& message) override;
    bool Ask(const ModelQuestion& question) override;

    std::vector<std::string> shown;  ///< Messages and questions, as "title: text" or "text".
    std::deque<bool> answers;        ///< Once they are used up, every answer is "stop".
};

/// A divider of 1k, 1k and 3k across 10 V, drawn with the symbols "tv" and "tr".
extern const std::string_view kDividerSchematic;

/// The library starts with "tv" (a source) and "tr" (a resistor of 1k), whose first pin lies at
/// (0, 0) and second at (0, 64), and "jumper", whose pins lie likewise.
class ModelTest : public testing::Test {
protected:
    ModelTest();

    /// Writes "name.asy" into the library.
    std::filesystem::path AddSymbol(std::string_view name, std::string_view text);

    /// Reads the text as a schematic of the design directory.
    Sheet Read(std::string_view text);
    Sheet ReadNormalized(std::string_view text);

    ScratchDirectory installation;
    ScratchDirectory design;
    ProfileSettings settings;
    InstallationPaths paths;
    ProjectEnvironment project;
    SymbolTable symbols;
    RecordingHost host;
    const ModelContext context{settings, paths, project, symbols, host};
};

}  // namespace vorna
