// The frequency response of `.tran ... fra`, taken from the spectra of two sampled nodes.
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

ENGINE_TEST_SUITE(FrequencyResponse);

/// A first-order low-pass of 1k and 1n, whose corner lies at 1 / (2 pi 1us), driven by a pulse of
/// 1 us: its spectrum is broad, and the response has died away well before the run ends. The
/// samples lie 100 ns apart, and so do the corners of the pulse.
const std::string kLowPass =
    "V1 frain 0 PULSE(0 1 10u 100n 100n 1u 1)\n R1 frain fraout 1k\n C1 fraout 0 1n\n";

TEST_P(FrequencyResponse, TheGainOfALowPassFallsByThreeDecibelsAtItsCorner) {
    struct ShowingHost : EngineHost {
        void ShowFrequencyResponse(const std::filesystem::path& path,
                                   const std::vector<std::string>& traces) override {
            file = path;
            shown = traces;
        }
        std::filesystem::path file;
        std::vector<std::string> shown;
    } host;
    const Results run = Run(kLowPass + ".tran 1.6384m fra", host);
    ASSERT_FALSE(run.result.Failed()) << run.log;
    EXPECT_EQ(host.file, directory.Path() / "case.fra");
    EXPECT_EQ(host.shown, std::vector<std::string>{"gain"});

    RawDataset response(host.file);
    response.LoadAll();
    const size_t gain = response.FindVariable("gain").value();
    // 2^13 frequencies, 1 / 1.6384 ms apart.
    ASSERT_EQ(response.RowCount(), 8192u);
    EXPECT_THAT(response.AbscissaAt(0), Within(1 / 1.6384e-3, 1e-9));
    double corner = 0;
    for (size_t row = 1; row < response.RowCount() && corner == 0; ++row) {
        const double below = std::abs(response.ComplexValueAt(gain, row - 1));
        const double above = std::abs(response.ComplexValueAt(gain, row));
        const double half = 1 / std::sqrt(2.0);
        if (below >= half && above < half) {
            const double f0 = response.AbscissaAt(row - 1);
            const double f1 = response.AbscissaAt(row);
            corner = f0 + (f1 - f0) * (below - half) / (below - above);
        }
    }
    EXPECT_THAT(corner, Within(1 / (2 * std::numbers::pi * 1e-6), 0.05));
    // Well below the corner, the gain is 1 and its phase small.
    EXPECT_THAT(response.ComplexValueAt(gain, 15), Within(std::complex<double>(1, 0), 0.1));
}

TEST_P(FrequencyResponse, NeedsBothNodes) {
    EXPECT_EQ(FailureOf("V1 frain 0 1\n R1 frain 0 1k\n .tran 1m fra"),
              "The frequency response analysis needs a node named \"fraout\".");
}

}  // namespace
}  // namespace vorna
