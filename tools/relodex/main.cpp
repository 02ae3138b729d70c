/// relodex NEW OLD [switches]
/// Once the updated program has ended, puts the executable NEW in the place of OLD and starts it.
/// OLD is replaced in one step, by a complete copy, or not at all. A failure is told on standard
/// error and, where there is a display, by OLD, which stayed whole and shows it in a box.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/wait_for_starter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool HasDisplay() {
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

/// Starts `program` to show the message in its box, without waiting for it, so that our own exit
/// code stays that of the failure. The message travels as one argument and is only shown.
void ShowInBox(const fs::path& program, std::string message) {
    std::string path = program.native();
    std::string name = "-HandOverFailed";
    char* argv[] = {path.data(), name.data(), message.data(), nullptr};
    pid_t box = 0;
    posix_spawn(&box, path.c_str(), nullptr, nullptr, argv, environ);
}

/// The message goes to standard error, and to a box of `program` when one is named and can be seen.
int Fail(const std::string& message, const fs::path& program = {}) {
    std::cerr << "Relodex: " << message << '\n';
    if (!program.empty() && HasDisplay()) ShowInBox(program, message);
    return 1;
}

std::string CannotRead(const fs::path& source) {
    return "Could not update old Wendril executable!\nCould not open downloaded file:  " +
           source.native();
}
constexpr const char* kCannotReplace =
    "Could not update old Quendravile executable!\nInternal process control problem.";
constexpr const char* kCannotWrite =
    "Could not update old Quendravile executable -- Out of disk space?";

/// An open file, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }

    bool IsOpen() const { return descriptor_ >= 0; }
    operator int() const { return descriptor_; }

    /// False when a write that has not yet reached the disk failed.
    bool Close() {
        const int descriptor = std::exchange(descriptor_, -1);
        return close(descriptor) == 0;
    }

private:
    int descriptor_;
};

/// The download may still be on its way: ten tries, a second apart.
int OpenDownload(const fs::path& source) {
    for (int attempt = 1;; ++attempt) {
        const int descriptor = open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor >= 0 || attempt == 10) return descriptor;
        std::this_thread::sleep_for(1s);
    }
}

bool WriteAll(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

/// Copies the rest of `from` to `to`; returns the message of a failure, or an empty text.
std::string CopyContents(int from, int to, const fs::path& source) {
    std::array<char, 4096> block;
    while (true) {
        const ssize_t count = read(from, block.data(), block.size());
        if (count == 0) return {};
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return CannotRead(source);
        if (!WriteAll(to, block.data(), static_cast<std::size_t>(count))) return kCannotWrite;
    }
}

/// Writes a complete copy of `source` beside `target` and renames it into its place. Returns the
/// message of a failure, or an empty text.
std::string Replace(const fs::path& source, const fs::path& target) {
    const Descriptor from(OpenDownload(source));
    if (!from.IsOpen()) return CannotRead(source);
    std::string copy = target.native() + ".XXXXXX";
    Descriptor to(mkostemp(copy.data(), O_CLOEXEC));
    if (!to.IsOpen()) return kCannotReplace;

    std::string failure = CopyContents(from, to, source);
    if (failure.empty() && (fchmod(to, 0755) != 0 || fsync(to) != 0 || !to.Close()))
        failure = kCannotWrite;
    if (failure.empty() && rename(copy.c_str(), target.c_str()) != 0) failure = kCannotReplace;
    if (!failure.empty()) {
        unlink(copy.c_str());
        return failure;
    }
    // The new name lasts through a crash once the directory has reached the disk.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const Descriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) fsync(directory);
    return {};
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
    if (const std::string failure = Replace(source, target); !failure.empty()) {
        return Fail(failure, target);
    }
    if (source != target) unlink(source.c_str());
    Restart(target, {argv + 3, argv + argc});
    return Fail("Could not start " + target);
}
