/// relodex NEW OLD [switches]
/// Once the updated program has ended, puts the executable NEW in the place of OLD and starts it.
/// OLD is replaced in one step, by a complete copy, or not at all.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tools/wait_for_starter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int Fail(const std::string& message) {
    std::cerr << "Relodex: " << message << '\n';
    return 1;
}

bool BecomesReadable(const fs::path& file) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (access(file.c_str(), R_OK) == 0) return true;
        std::this_thread::sleep_for(1s);
    }
    return false;
}

bool CopyToDisk(const fs::path& source, const fs::path& copy, int descriptor) {
    std::error_code error;
    return fs::copy_file(source, copy, fs::copy_options::overwrite_existing, error) &&
           fchmod(descriptor, 0755) == 0 && fsync(descriptor) == 0;
}

/// Returns the message of a failure, or an empty text.
std::string Replace(const fs::path& source, const fs::path& target) {
    constexpr const char* kCannotReplace =
        "Could not update old Quendravile executable!\nInternal process control problem.";
    std::string copy = target.native() + ".XXXXXX";
    const int descriptor = mkostemp(copy.data(), O_CLOEXEC);
    if (descriptor < 0) return kCannotReplace;
    const bool copied = CopyToDisk(source, copy, descriptor);
    close(descriptor);
    if (copied && rename(copy.c_str(), target.c_str()) == 0) return {};
    unlink(copy.c_str());
    return copied ? kCannotReplace
                  : "Could not update old Quendravile executable -- Out of disk space?";
}

/// Returns only when the program can't be started. The rest is passed on if it holds a switch.
void Restart(std::string program, std::vector<std::string> rest) {
    const auto holdsMinus = [](const std::string& word) {
        return word.find('-') != std::string::npos;
    };
    if (std::ranges::none_of(rest, holdsMinus)) rest.clear();
    rest.insert(rest.begin(), "-FlashUpdatedExe");
    std::vector<char*> argv = {program.data()};
    for (std::string& word : rest) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("relodex syntax error");
    const std::string source = argv[1];
    const std::string target = argv[2];

    vorna::WaitForStarter();
    if (!BecomesReadable(source)) {
        return Fail("Could not update old Wendril executable!\nCould not open downloaded file:  " +
                    source);
    }
    if (const std::string failure = Replace(source, target); !failure.empty()) return Fail(failure);
    if (source != target) unlink(source.c_str());
    Restart(target, {argv + 3, argv + argc});
    return Fail("Could not start " + target);
}
