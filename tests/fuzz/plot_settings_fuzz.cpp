// A plot settings file (.plt), asked for the section of each kind of plot.

#include "tests/fuzz/fuzz_support.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/model/settings/plot_settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    constexpr std::string_view kPlots[] = {"Transient Analysis", "AC Analysis",
                                           "DC transfer characteristic", "Noise Spectral Density",
                                           "Operating Point"};
    for (const std::string_view plot : kPlots) {
        try {
            FormatPlotSettings(ReadPlotSettings(fuzz::Bytes(data, size), plot), plot);
        } catch (const WaveformError&) {
        }
    }
    return 0;
}
