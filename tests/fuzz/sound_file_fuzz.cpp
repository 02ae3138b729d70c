// A sound file (RIFF/WAVE) that a voltage source plays, in its first and in its second channel.

#include "engine/devices/basic/sources/wave_file_input.h"
#include "engine/frontend/fatal_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    const std::filesystem::path path = fuzz::WriteInput("input.wav", fuzz::Bytes(data, size));
    RunLog log;
    for (const int channel : {0, 1}) {
        try {
            normal::WaveFileInput({"V1", "input", channel}, path.parent_path(), log);
        } catch (const EngineError&) {
        }
    }
    return 0;
}
