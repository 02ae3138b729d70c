/*
 * Reads go through `pread` with an explicit position, so callers share no read position in the
 * descriptor. `ReadSome` does the reading, `ReadAll` turns a short result into an error, and
 * `LineCursor` refills its buffer through `ReadSome` whenever it holds no whole line. Failures end
 * in `Fail`, which adds the path.
 */
#include "waveform/data/file/input_file.h"

#include <fcntl.h>
#include <fmt/printf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/text.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

constexpr std::size_t kLineBlock = 64 << 10;
constexpr std::size_t kLongestLine = 4 << 20;

std::string SystemReason() {
    return std::generic_category().message(errno);
}

}  // namespace

// Without `O_NONBLOCK`, opening a pipe that has no writer would wait for one.
InputFile::InputFile(const std::filesystem::path& path)
    : path_(path), file_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (!file_) Fail(SystemReason());
}

std::size_t InputFile::Size() const {
    struct stat status {};
    if (fstat(file_.Descriptor(), &status) != 0) Fail(SystemReason());
    return status.st_size;
}

std::size_t InputFile::ReadSome(std::size_t position, std::span<char> bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count =
            pread(file_.Descriptor(), bytes.data() + done, bytes.size() - done, position + done);
        // Zero means the end of the file; an interrupted call (`EINTR`) just goes round again.
        if (count == 0) break;
        if (count < 0 && errno != EINTR) Fail(SystemReason());
        if (count > 0) done += count;
    }
    return done;
}

void InputFile::ReadAll(std::size_t position, std::span<char> bytes) const {
    if (ReadSome(position, bytes) != bytes.size()) Fail("The file has been cut short");
}

void InputFile::Fail(std::string_view reason) const {
    throw WaveformError(
        fmt::sprintf("Trouble reading waveform file: %s\n%s.", path_.native(), reason));
}

std::optional<std::string_view> LineCursor::Next() {
    std::size_t end;
    while ((end = buffer_.find('\n', used_)) == kNotFound) {
        if (!Refill()) return std::nullopt;
    }
    const std::string_view line = std::string_view(buffer_).substr(used_, end + 1 - used_);
    used_ = end + 1;
    return line;
}

// Moves the unfinished line to the front and reads on behind it: with 100 bytes left over, the
// read starts at `bufferStart_ + 100`. At the end of the file those bytes stay, so a later call
// can complete the line.
bool LineCursor::Refill() {
    buffer_.erase(0, used_);
    bufferStart_ += used_;
    used_ = 0;
    const std::size_t held = buffer_.size();
    if (held > kLongestLine) file_.Fail("A line is too long");
    buffer_.resize(held + kLineBlock);
    const std::size_t count = file_.ReadSome(bufferStart_ + held, std::span(buffer_).subspan(held));
    buffer_.resize(held + count);
    return count > 0;
}

}  // namespace vorna
