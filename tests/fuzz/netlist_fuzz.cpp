// A netlist, read, expanded and simulated with the first solver and the stock libraries. A
// circuit may rightly ask for more work than a fuzzer can wait for, so a run is halted after a
// second, as the user would halt it.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stop_token>
#include <thread>

#include "engine/api/engine_host.h"
#include "engine/api/run_control.h"
#include "engine/run/run_engine.h"
#include "tests/fuzz/fuzz_support.h"

namespace vorna {
namespace {

/// Halts the run unless it ends first.
class Watchdog {
public:
    explicit Watchdog(RunControl& control)
        : thread_([&control](std::stop_token stop) {
              std::mutex mutex;
              std::condition_variable_any wake;
              std::unique_lock lock(mutex);
              wake.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
              if (!stop.stop_requested()) control.haltRequest = true;
          }) {}

private:
    std::jthread thread_;
};

/// Whether the text is one of the standard library's own, which would tell the user nothing.
bool IsLibraryText(std::string_view text) {
    constexpr std::string_view kStarts[] = {"vector::",
                                            "basic_string",
                                            "map::at",
                                            "array::at",
                                            "deque::",
                                            "bitset",
                                            "stoi",
                                            "stol",
                                            "stod",
                                            "std::",
                                            "bad_optional_access",
                                            "bad_variant_access",
                                            "_Map_base"};
    return std::ranges::any_of(kStarts,
                               [&](std::string_view start) { return text.starts_with(start); });
}

}  // namespace
}  // namespace vorna

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    EngineSettings settings;
    settings.frontEnd.librarySearchDir = std::filesystem::path(VORNA_SOURCE_DIR) / "lib/cmp";
    settings.frontEnd.subcircuitSearchDir = std::filesystem::path(VORNA_SOURCE_DIR) / "lib/sub";
    const RunRequest request = RunRequest::ForNetlist(
        fuzz::WriteInput("run/input.cir", fuzz::Bytes(data, size)), std::move(settings));
    EngineHost host;
    RunControl control;
    const Watchdog watchdog(control);
    const RunResult result = normal::EngineMain(request, host, control);
    if (result.Failed() && IsLibraryText(result.errorText)) {
        std::fprintf(stderr, "Unclear failure: %s\n", result.errorText.c_str());
        std::abort();
    }
    return 0;
}
