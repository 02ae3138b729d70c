#include <sstream>

#include "app/batch/batch_jobs.h"
#include "base/path.h"
#include "tests/schematic/support/model_fixture.h"
#include "tests/schematic/support/sheet_text.h"
#include "waveform/data/raw_dataset.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class NetlistJobs : public ModelTest {
protected:
    std::optional<int> Run(const std::vector<std::string>& arguments) {
        return RunBatchJob({CommandLineSwitches(arguments), settings, paths, errors, errors});
    }

    double FirstValue(const fs::path& file, std::string_view name) {
        RawDataset data(design / file);
        const std::size_t variable = data.FindVariable(name).value();
        data.Load({&variable, 1});
        return data.ValueAt(variable, 0);
    }

    std::ostringstream errors;
};

TEST_F(NetlistJobs, ASchematicIsNetlistedExportedAndRun) {
    const std::string divider = design.Write("div.asc", kDividerSchematic);
    EXPECT_EQ(Run({"-netlist", divider}), 0);
    EXPECT_THAT(design.Read("div.net"), StartsWith("* " + divider + "\nV1 N001 0 10\n"));
    EXPECT_EQ(Run({"-PCBnetlist", divider}), 0);
    EXPECT_THAT(design.Read("div.net"), StartsWith("\"ExpressPCB Netlist\"\n"));
    ASSERT_EQ(Run({"-b", "-Run", divider}), 0) << errors.str();
    EXPECT_NEAR(FirstValue("div.raw", "V(N002)"), 6, 1e-5);
    EXPECT_NEAR(FirstValue("div.raw", "V(P001)"), 8, 1e-5);
}

TEST_F(NetlistJobs, AHierarchyRunsOnlyWhenItIsComplete) {
    const std::string top = design.Write("top.asc", TwoHalvesSheet());
    design.Write("Half.asy", SymbolText("a b"));
    EXPECT_EQ(Run({"-netlist", top}), 1);
    EXPECT_THAT(errors.str(), HasSubstr("Missing schematic(s) of the hierarchy:"));
    EXPECT_FALSE(FileExists(design / "top.net"));

    design.Write("Half.asc", HalfBlockSheet());
    ASSERT_EQ(Run({"-b", "-Run", top}), 0) << errors.str();
    EXPECT_NEAR(FirstValue("top.raw", "V(mid)"), 2, 1e-5);
}

}  // namespace
}  // namespace vorna
