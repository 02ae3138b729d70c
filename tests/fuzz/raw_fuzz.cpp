// A waveform file, opened as the viewer opens one and then read whole.

#include "base/file.h"
#include "tests/fuzz/fuzz_support.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/data/waveform_error.h"

// Only malformed content and file errors may end a run early. Another exception type would leave
// this function and be reported as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    const std::filesystem::path path = fuzz::WriteInput("input.raw", fuzz::Bytes(data, size));
    try {
        RawDataset dataset(path);
        dataset.LoadAll();
        for (std::size_t step = 0; step < std::min<std::size_t>(dataset.CountSteps(), 4); ++step) {
            const RowRange rows = dataset.StepRows(step);
            // An empty step has no first row, and variable 1 exists only from two variables on.
            if (rows.size() && dataset.Variables().size() > 1) dataset.ValueAt(1, rows.first);
        }
    } catch (const WaveformError&) {
    } catch (const FileError&) {
    }
    return 0;
}
