/*
 * Encodes rows into a buffer and appends them to the file in large pieces. `Create` writes a
 * header with a point count of 0 and notes where that count and the end of the file are. `Flush`
 * then appends at the end and rewrites the count in place.
 */
#include "waveform/data/file/raw_writer.h"

#include <fcntl.h>
#include <fmt/printf.h>
#include <unistd.h>

#include <cerrno>

#include "base/clock.h"
#include "base/path.h"
#include "waveform/data/file/header_text.h"
#include "waveform/data/file/row_layout.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

constexpr std::size_t kBufferSize = 256 << 10;

/// Leaves alone whatever is not an ordinary file that may be written.
void RemoveOlderFile(const fs::path& path) {
    // Removing a file needs no write permission on the file itself, so without the `access` check
    // a read-only one could vanish.
    if (FileExists(path) && access(path.c_str(), W_OK) == 0) RemoveFile(path);
}

}  // namespace

RawWriter::RawWriter(std::filesystem::path path, RawHeader header)
    : path_(std::move(path)), header_(std::move(header)) {
    if (header_.date.empty()) header_.date = DateText();
    Create();
}

RawWriter::~RawWriter() {
    try {
        Close();
    } catch (const WaveformError&) {
        // The run is already ending for another reason, and that is the one to report.
    }
}

void RawWriter::WriteRow(std::span<const double> row) {
    EncodeRow(header_.flags, rowCount_++, row, buffer_);
    if (buffer_.size() >= kBufferSize) Flush();
}

void RawWriter::Flush() {
    if (buffer_.empty()) return;
    // Rows go first and the count after them, so the count does not promise rows that are yet to
    // be written. If this write throws, buffer and size are unchanged, and a later flush starts at
    // the same place.
    WriteAt(fileSize_, buffer_);
    fileSize_ += buffer_.size();
    buffer_.clear();
    WriteAt(pointCountPosition_, FormatPointCountLine(rowCount_));
}

void RawWriter::DiscardPast(double offset) {
    header_.offset = offset;
    // Rows still in the buffer belong to the discarded past and must not follow the new header.
    buffer_.clear();
    rowCount_ = 0;
    Create();
}

void RawWriter::Close() {
    Flush();
    file_ = FileHandle();
}

void RawWriter::Create() {
    const fs::path target = CanonicalPath(path_);
    RemoveOlderFile(target);
    FileHandle file(open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file) throw WaveformError(FileError(FileError::Action::Create, path_).what());
    file_ = std::move(file);

    const std::string text = FormatHeader(header_, 0);
    WriteAt(0, text);
    fileSize_ = text.size();
    // The line feed in the search finds the key only at the start of a line, not inside a title;
    // the 1 steps over it.
    pointCountPosition_ = text.find('\n' + std::string(kPointCountKey)) + 1;
}

void RawWriter::WriteAt(std::size_t position, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = pwrite(file_.Descriptor(), bytes.data(), bytes.size(), position);
        if (count < 0 && errno == EINTR) continue;
        // A short write goes round for the rest, but a count of 0 is an error, or the loop might
        // never end.
        if (count <= 0) {
            const FileError error(FileError::Action::Write, path_);
            throw WaveformError(fmt::sprintf("Trouble writing %u more bytes to the disk...\n%s",
                                             bytes.size(), error.what()));
        }
        bytes.remove_prefix(count);
        position += count;
    }
}

}  // namespace vorna
