/*
 * Rewrites a binary waveform file from row order to variable order, either to a new file or in
 * place of the original. Transposer checks the input when constructed, then writes an amended
 * header and the variables in their old order, gathering as many per pass as the memory allows.
 * Failures and cancellation travel as WaveformError up to ConvertToFastAccess, which turns them
 * into a message. FastAccessThread runs the same conversion on a worker and shares its progress
 * under a mutex.
 */
#include "waveform/data/file/fast_access.h"

#include <fmt/printf.h>
#include <unistd.h>

#include <algorithm>

#include "base/path.h"
#include "waveform/data/file/header_text.h"
#include "waveform/data/file/raw_reader.h"
#include "waveform/data/file/row_layout.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

// IsAlreadyFastAccessMessage recognises the message by this ending, so nothing may be appended
// after it.
constexpr std::string_view kAlreadyConverted = " is already in Fast Access format.";

/// Progress is shown, and cancelling heeded, after this much of the file has been read.
constexpr std::size_t kChunkBytes = 8 << 20;

std::optional<std::string> FindObstacle(const RawHeader& header, std::size_t rowCount,
                                        const fs::path& path) {
    if (header.flags.fastAccess) return "File " + path.native() + std::string(kAlreadyConverted);
    if (header.flags.ascii) return "Only binary files can be converted to Fast Access format.";
    if (header.flags.complex) return "Can't convert complex data files to Fast Access format.";
    // Also guarantees to the rest of Transposer that rowCount_ is not 0 where it divides by it.
    if (rowCount >= 2 && header.variables.size() >= 3) return std::nullopt;
    return fmt::sprintf("There's no advantage in converting \"%s\" to Fast Access format.",
                        path.native());
}

/// The header as it was, unknown keys included, but for its flags and its count.
std::string ConvertHeader(std::string_view original, std::size_t rowCount) {
    std::string text;
    for (const std::string_view line : SplitLines(original)) {
        if (line.starts_with(kPointCountKey)) {
            text += FormatPointCountLine(rowCount);
        } else {
            // Flags that end in `real forward` become `real forward fastaccess`; the words before
            // stay untouched.
            text.append(line).append(line.starts_with(kFlagsKey) ? " fastaccess\n" : "\n");
        }
    }
    // Parsing the result again proves that both lines were there to be changed. Without this
    // check, a header lacking its flags would describe the transposed data as ordinary rows.
    const ParsedHeader converted = ParseHeader(text);
    if (!converted.header.flags.fastAccess || converted.pointCount != rowCount) {
        throw WaveformError("The header of the file lacks its flags or its number of points.");
    }
    return text;
}

/// Makes one pass over the input for each window of variables that fits into memory.
class Transposer {
public:
    // The members are initialised in the order of their declaration, and reader_ must come before
    // the three that are computed from it. The path and the options are kept by reference and have
    // to outlive the object. A file that can't be converted is refused here, before an output file
    // exists.
    Transposer(const fs::path& path, const FastAccessOptions& options)
        : path_(path),
          options_(options),
          reader_(path),
          layout_(reader_.Header()),
          variableCount_(reader_.Header().variables.size()),
          rowCount_(reader_.CountBinaryRows()) {
        if (const auto obstacle = FindObstacle(reader_.Header(), rowCount_, path)) {
            throw WaveformError(*obstacle);
        }
    }

    void WriteTo(const fs::path& outputPath) {
        Report(fmt::sprintf("Preparing output file for %s  %.1f%% done", path_.native(), 0.0));
        try {
            SafeFile output(outputPath);
            // Reserved once, as growing would for a moment take twice the memory.
            buffer_.reserve(std::min(options_.memoryBytes, rowCount_ * layout_.RowSize()));
            output.Write(ConvertHeader(reader_.HeaderText(), rowCount_));
            // A window holds at least one variable, so the loop always advances.
            for (std::size_t first = 0; first < variableCount_;) {
                const std::vector<std::size_t> window = WindowFrom(first);
                CopyWindow(window, output);
                first += window.size();
            }
            output.Commit();
        } catch (const FileError& error) {
            // Only file errors are reworded. A WaveformError, such as the one for cancelling,
            // passes through unchanged and skips Commit.
            const bool full = error.FailedAction() == FileError::Action::Write;
            throw WaveformError(fmt::sprintf(full ? "Trouble writing data to \"%s\"\n   Disk Full?"
                                                  : "Can't create output file \"%s\"",
                                             outputPath.native()));
        }
    }

private:
    std::vector<std::size_t> WindowFrom(std::size_t first) const {
        // The budget is shared out per row. With 1,000,000 bytes for 50,000 rows it is 20 bytes,
        // so variables of 8, 4, 4, 4 and 4 bytes give a window of the first four. The first is
        // taken even if it alone exceeds the budget.
        const std::size_t bytesPerRow = options_.memoryBytes / rowCount_;
        std::vector<std::size_t> window{first};
        for (std::size_t next = first + 1; next < variableCount_; ++next) {
            if (layout_.OffsetOf(next + 1) - layout_.OffsetOf(first) > bytesPerRow) break;
            window.push_back(next);
        }
        return window;
    }

    /// A lone variable need not wait in memory, and so may be larger than it.
    void CopyWindow(std::span<const std::size_t> window, SafeFile& output) {
        // Several variables need all their rows at once, as one column must be complete in the
        // output before the next begins. A single column can be written piece by piece in row
        // order.
        const std::size_t rowsAtOnce = window.size() == 1 ? ChunkRows() : rowCount_;
        for (std::size_t first = 0; first < rowCount_; first += rowsAtOnce) {
            Transpose(window, {first, std::min(first + rowsAtOnce, rowCount_)});
            for (std::size_t done = 0; done < buffer_.size(); done += kChunkBytes) {
                StopIfCancelled();
                output.Write(std::string_view(buffer_).substr(done, kChunkBytes));
            }
        }
    }

    /// Fills the buffer with some rows of the window, variable by variable.
    void Transpose(std::span<const std::size_t> window, RowRange rows) {
        // Gives the byte where a column begins in the buffer. For variables of 8 and 4 bytes and
        // 100 rows, the columns start at 0 and 800, and the position after the last, 1200, is the
        // size of the buffer.
        const auto columnStart = [&](std::size_t variable) {
            return (layout_.OffsetOf(variable) - layout_.OffsetOf(window.front())) * rows.size();
        };
        buffer_.resize(columnStart(window.back() + 1));
        std::vector<char*> destinations;
        for (std::size_t row = rows.first; row < rows.end; row += ChunkRows()) {
            ReportConverting(window, row);
            destinations.clear();
            for (const std::size_t variable : window) {
                // Each chunk continues where the previous one ended in every column. The pointers
                // are taken after the resize, which could move the buffer.
                const std::size_t filled = (row - rows.first) * layout_.SizeOf(variable);
                destinations.push_back(&buffer_[columnStart(variable) + filled]);
            }
            reader_.Gather(window, row, std::min(ChunkRows(), rows.end - row), destinations);
        }
    }

    std::size_t ChunkRows() const {
        // At least one row, even when a row is larger than a chunk; with 0 the loops over rows
        // would never end. Rows of 100 bytes give 83,886 at a time.
        return std::max<std::size_t>(kChunkBytes / layout_.RowSize(), 1);
    }

    void ReportConverting(std::span<const std::size_t> window, std::size_t row) const {
        // Counts a partly read window by its share of rows. Of 10 variables, a window of 4 that
        // starts at 4 and is half read makes 4 + 4 * 0.5 = 6, or 60%.
        const double variablesDone = window.front() + window.size() * double(row) / rowCount_;
        Report(fmt::sprintf("Converting %s  %.1f%% done (Window=%u)", path_.native(),
                            100 * variablesDone / variableCount_, window.size()));
    }

    // Every progress message is also a point where the conversion can be cancelled.
    void Report(const std::string& text) const {
        if (options_.showProgress) options_.showProgress(text);
        StopIfCancelled();
    }

    void StopIfCancelled() const {
        if (options_.cancel.stop_requested()) throw WaveformError("File Conversion Cancelled");
    }

    const fs::path& path_;
    const FastAccessOptions& options_;
    RawReader reader_;
    RowLayout layout_;
    std::size_t variableCount_;
    std::size_t rowCount_;
    std::string buffer_;
};

void ConvertInPlace(const fs::path& path, const FastAccessOptions& options) {
    const auto showProgress = [&](const char* format) {
        if (options.showProgress) options.showProgress(fmt::sprintf(format, path.native()));
    };
    // Keeps its reader until the function returns, so the old file is still open while the new one
    // takes its name.
    Transposer transposer(path, options);
    const fs::path original = CanonicalPath(path);
    const fs::path converted = WithExtension(original, ".fastRaw");
    transposer.WriteTo(converted);

    showProgress("Renaming %s");
    std::error_code error;
    // Copying the permissions may fail without consequence: the rename sets the same error code
    // anew, and only its outcome counts.
    fs::permissions(converted, fs::status(original, error).permissions(), error);
    fs::rename(converted, original, error);
    if (error) {
        RemoveFile(converted);
        throw WaveformError(
            fmt::sprintf("Trouble renaming %s to %s", converted.native(), original.native()));
    }
    // Closing the last handle on the old file frees its blocks, which takes a while if it is large.
    showProgress("Deleting old version of %s");
}

}  // namespace

std::size_t ShareOfPhysicalMemory(double share) {
    // Starting with the double makes the whole product floating-point, so it can't overflow an
    // integer. A share of 0.25 on a machine with 16 GiB gives 4 GiB.
    return static_cast<std::size_t>(share * sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE));
}

std::optional<std::string> ConvertToFastAccess(const fs::path& path,
                                               const FastAccessOptions& options) {
    try {
        if (options.output.empty()) {
            ConvertInPlace(path, options);
        } else {
            Transposer(path, options).WriteTo(options.output);
        }
        return std::nullopt;
    } catch (const WaveformError& error) {
        return error.what();
    } catch (const std::bad_alloc&) {
        return fmt::sprintf("There is not enough memory to convert \"%s\".", path.native());
    }
}

bool IsAlreadyFastAccessMessage(std::string_view message) {
    return message.ends_with(kAlreadyConverted);
}

FastAccessThread::FastAccessThread(const fs::path& path, double memoryShare)
    : worker_([this, path, memoryShare](std::stop_token cancel) {
          const auto showProgress = [this](const std::string& text) {
              const std::scoped_lock lock(mutex_);
              progress_ = text;
          };
          result_ = ConvertToFastAccess(path, {.memoryBytes = ShareOfPhysicalMemory(memoryShare),
                                               .showProgress = showProgress,
                                               .cancel = cancel});
          // Set after result_, which has no lock: ResultText reads the result only once it sees
          // this flag.
          done_ = true;
      }) {}

std::string FastAccessThread::ProgressText() const {
    const std::scoped_lock lock(mutex_);
    return done_ ? "done" : progress_;
}

}  // namespace vorna
