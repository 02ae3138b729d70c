#include <gmock/gmock.h>

#include <sstream>

#include "engine/devices/bsim4/geometry.h"

namespace vorna {
namespace {

using namespace normal::bsim;
using testing::HasSubstr;

constexpr FingerLayout kLayout{
    .nf = 1, .geomod = 0, .min = 0, .width = 2e-6, .dmcg = 1e-7, .dmci = 2e-7, .dmdg = 3e-7};

FingerLayout With(double nf, int geomod, int min = 0) {
    FingerLayout layout = kLayout;
    layout.nf = nf;
    layout.geomod = geomod;
    layout.min = min;
    return layout;
}

TEST(Bsim4Geometry, PerimetersAndAreasFollowTheFingers) {
    RunLog log;
    Diffusions one;
    DiffusionPerimeterArea(With(1, 0), one, log);
    // One isolated end on each side.
    const double contacted = kLayout.dmcg + kLayout.dmci;
    EXPECT_DOUBLE_EQ(one.sourcePerimeter, 2 * contacted + kLayout.width);
    EXPECT_DOUBLE_EQ(one.drainArea, contacted * kLayout.width);

    // Four fingers with min=1: two drain ends and two inner drains; the source has four shared.
    Diffusions four;
    DiffusionPerimeterArea(With(4, 0, 1), four, log);
    EXPECT_DOUBLE_EQ(four.drainPerimeter,
                     2 * (2 * contacted + kLayout.width) + 2 * 2 * kLayout.dmcg);
    EXPECT_DOUBLE_EQ(four.sourcePerimeter, 4 * 2 * kLayout.dmcg);
    Diffusions swapped;
    DiffusionPerimeterArea(With(4, 0, 0), swapped, log);
    EXPECT_DOUBLE_EQ(swapped.sourcePerimeter, four.drainPerimeter);

    // A merged drain end.
    Diffusions merged;
    DiffusionPerimeterArea(With(1, 4), merged, log);
    EXPECT_DOUBLE_EQ(merged.drainPerimeter, 2 * kLayout.dmdg);
    EXPECT_DOUBLE_EQ(merged.sourcePerimeter, one.sourcePerimeter);
}

TEST(Bsim4Geometry, ResistancesOfEndsAndInnerDiffusions) {
    RunLog log;
    const double rsh = 10;
    // geomod 3, rgeomod 1, one finger: the drain's shared end, contacted across its width.
    EXPECT_DOUBLE_EQ(DiffusionResistance(With(1, 3), 1, rsh, Side::kDrain, log),
                     rsh * kLayout.dmcg / kLayout.width);
    // geomod 9, two fingers: half of an end on the source side, and nothing inside.
    EXPECT_DOUBLE_EQ(DiffusionResistance(With(2, 9), 1, rsh, Side::kSource, log),
                     0.5 * rsh * kLayout.dmcg / kLayout.width);
    // A point contact at an isolated end.
    EXPECT_DOUBLE_EQ(DiffusionResistance(With(1, 0), 3, rsh, Side::kSource, log),
                     rsh * kLayout.width / (3 * (kLayout.dmcg + kLayout.dmci)));
    // An even count leaves no merged drain end for geomod 5: that end adds nothing.
    EXPECT_DOUBLE_EQ(DiffusionResistance(With(2, 5, 0), 1, rsh, Side::kDrain, log),
                     rsh * kLayout.dmcg / (kLayout.width * 2));
}

TEST(Bsim4Geometry, WarnsOfWhatItDoesNotKnow) {
    std::ostringstream text;
    RunLog log(&text);
    EXPECT_EQ(DiffusionResistance(With(1, 11), 1, 10, Side::kSource, log), 0);
    EXPECT_THAT(text.str(), HasSubstr("Warning: Specified GEO = 11 not matched\n"));
    EXPECT_THAT(text.str(), HasSubstr("Warning: Zero resistance returned from RdseffGeo\n"));
    EXPECT_EQ(DiffusionResistance(With(1, 0), 5, 10, Side::kDrain, log), 0);
    EXPECT_THAT(text.str(), HasSubstr("Warning: Specified RGEO = 5 not matched\n"));
}

}  // namespace
}  // namespace vorna
