#include "engine/devices/semiconductor/mosfet/parts/bulk_junction.h"

#include <gtest/gtest.h>

namespace vorna::VORNA_SOLVER {
namespace {

// Deep in reverse bias the load leaves out the exponential; what it gives must not differ by a bit.
TEST(BulkJunctions, ReverseCurrentIsThatOfTheWholeExponentialToTheBit) {
    constexpr Real kNvt = 0.025864953;
    for (const Real saturation : {0.0, 1e-14, 3.7e-9, 1e-6, 0.25, 1e3}) {
        for (const Real gmin : {0.0, 1e-15, 1e-12, 1e-9}) {
            const BulkJunction junction{.diode = {saturation, kNvt}, .nvt = kNvt};
            for (const Real v :
                 {0.3, 0.0, -0.5, -0.9, -1.0, -1.03, -1.04, -1.2, -3.3, -20.0, -500.0, -1e4}) {
                SCOPED_TRACE(testing::Message() << saturation << " " << gmin << " " << v);
                const Sloped whole = junction.diode(Varying(v)) + gmin * Varying(v);
                const Sloped loaded = junction.Current(v, gmin);
                EXPECT_EQ(loaded.value, whole.value);
                EXPECT_EQ(loaded.partials[0], whole.partials[0]);
            }
        }
    }
}

}  // namespace
}  // namespace vorna::VORNA_SOLVER
