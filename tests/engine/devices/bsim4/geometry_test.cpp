#include <gmock/gmock.h>

#include <map>
#include <sstream>
#include <tuple>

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

/// The kinds of the source's and the drain's end diffusions for geomod 0 to 8: isolated, shared
/// or merged.
constexpr const char* kEndKinds[] = {"ii", "is", "si", "ss", "im", "sm", "mi", "ms", "mm"};

TEST(Bsim4Geometry, EveryLayoutOfThreeFingers) {
    // Three fingers: one end and two inner diffusions on each side.
    RunLog log;
    const double w = kLayout.width;
    const double contacted = kLayout.dmcg + kLayout.dmci;
    const std::map<char, double> perimeter = {{'i', 2 * contacted + w + 2 * 2 * kLayout.dmcg},
                                              {'s', 3 * 2 * kLayout.dmcg},
                                              {'m', 2 * kLayout.dmdg + 2 * 2 * kLayout.dmcg}};
    // Point contacts (rgeomod 4) at the ends, in parallel with the two inner diffusions.
    const double rsh = 10;
    const auto parallel = [](double a, double b) { return a * b / (a + b); };
    const double inner = rsh * kLayout.dmcg / (w * 2);
    const std::map<char, double> resistance = {{'i', parallel(inner, rsh * w / (3 * contacted))},
                                               {'s', parallel(inner, rsh * w / (6 * kLayout.dmcg))},
                                               {'m', parallel(inner, rsh * kLayout.dmdg / w)}};
    for (int geomod = 0; geomod < 9; ++geomod) {
        SCOPED_TRACE(geomod);
        const FingerLayout layout = With(3, geomod);
        Diffusions d;
        DiffusionPerimeterArea(layout, d, log);
        EXPECT_DOUBLE_EQ(d.sourcePerimeter, perimeter.at(kEndKinds[geomod][0]));
        EXPECT_DOUBLE_EQ(d.drainPerimeter, perimeter.at(kEndKinds[geomod][1]));
        EXPECT_DOUBLE_EQ(DiffusionResistance(layout, 4, rsh, Side::kSource, log),
                         resistance.at(kEndKinds[geomod][0]));
        EXPECT_DOUBLE_EQ(DiffusionResistance(layout, 4, rsh, Side::kDrain, log),
                         resistance.at(kEndKinds[geomod][1]));
    }
    // geomod 9 gives the source one isolated end, 10 the drain; the other side is all shared.
    const double oneEnd = 2 * contacted + w + 2 * 2 * kLayout.dmcg;
    for (const auto& [geomod, source, drain] :
         {std::tuple{9, oneEnd, 6 * kLayout.dmcg}, std::tuple{10, 6 * kLayout.dmcg, oneEnd}}) {
        Diffusions d;
        DiffusionPerimeterArea(With(3, geomod), d, log);
        EXPECT_DOUBLE_EQ(d.sourcePerimeter, source) << geomod;
        EXPECT_DOUBLE_EQ(d.drainPerimeter, drain) << geomod;
        // Half an end beside nf - 2 inner diffusions is as much as nf inner ones.
        for (const Side side : {Side::kSource, Side::kDrain}) {
            EXPECT_DOUBLE_EQ(DiffusionResistance(With(5, geomod), 1, rsh, side, log),
                             rsh * kLayout.dmcg / (w * 5));
        }
    }
}

TEST(Bsim4Geometry, CountsLessThanOneFinger) {
    // Half a finger truncates to none, an even count: both end diffusions go to the source.
    RunLog log;
    Diffusions d;
    DiffusionPerimeterArea(With(0.5, 0), d, log);
    EXPECT_DOUBLE_EQ(d.sourcePerimeter, 2 * (2 * (kLayout.dmcg + kLayout.dmci) + kLayout.width));
    EXPECT_DOUBLE_EQ(d.drainPerimeter, 0.5 * 2 * kLayout.dmcg);
}

TEST(Bsim4Geometry, WarnsOfWhatItDoesNotKnow) {
    std::ostringstream text;
    RunLog log(&text);
    EXPECT_EQ(DiffusionResistance(With(1, 11), 1, 10, Side::kSource, log), 0);
    EXPECT_THAT(text.str(), HasSubstr("Warning: Specified GEO = 11 not matched\n"));
    EXPECT_THAT(text.str(), HasSubstr("Warning: Zero resistance returned from RdseffGeo\n"));
    EXPECT_EQ(DiffusionResistance(With(1, 0), 5, 10, Side::kDrain, log), 0);
    EXPECT_THAT(text.str(), HasSubstr("Warning: Specified RGEO = 5 not matched\n"));
    // A point contact on a diffusion of no length, on a side that has no end.
    FingerLayout bare = With(2, 0);
    bare.dmcg = bare.dmci = 0;
    EXPECT_EQ(DiffusionResistance(bare, 4, 10, Side::kDrain, log), 0);
    EXPECT_THAT(text.str(), HasSubstr("(DMCG + DMCI) can not be equal to zero\n"));
}

}  // namespace
}  // namespace vorna
