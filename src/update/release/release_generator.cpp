#include "update/release/release_generator.h"

#include <fmt/printf.h>

#include "base/file.h"
#include "base/gzip.h"
#include "base/path.h"
#include "update/release/installation_scan.h"
#include "update/release/signed_hashes.h"

namespace vorna {
namespace {

constexpr std::uint64_t kLargestUncompressed = 1024;

/// Why a file has no gzip copy.
class CompressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Writes the gzip copy of a file and returns its size.
std::uint64_t CompressFile(const fs::path& file) {
    using enum FileError::Action;
    std::string plain;
    try {
        plain = ReadFile(file);
    } catch (const FileError& error) {
        if (error.FailedAction() != Open)
            throw CompressionError("Trouble reading in compression data.");
        throw CompressionError(
            fmt::sprintf("Could not open compression input file: \"%s\"", file.native()));
    }
    const fs::path packedFile = file.native() + ".gz";
    const std::string packed = Gzip(plain);
    try {
        SaveFile(packedFile, packed);
    } catch (const FileError& error) {
        if (error.FailedAction() != Create) throw CompressionError(error.what());
        throw CompressionError(
            fmt::sprintf("Could not open compression output file: \"%s\"", packedFile.native()));
    }
    return packed.size();
}

std::string CompressionProgress(const fs::path& file, double plainBytes, double storedBytes) {
    if (storedBytes == 0) return fmt::sprintf("   Compressing file %s", file.native());
    return fmt::sprintf("Integraged compression ratio: %.1f:1\n   Compressing %s",
                        plainBytes / storedBytes, file.native());
}

void CompressReleaseFiles(const fs::path& root, ReleaseTable& table, UpdateListener& listener) {
    double plainBytes = 0;
    double storedBytes = 0;
    for (ReleaseRecord& record : table) {
        listener.ThrowIfCancelled();
        if (record.checksums.size > kLargestUncompressed) {
            const fs::path file = JoinPath(root, record.path);
            listener.ShowProgress(CompressionProgress(file, plainBytes, storedBytes));
            try {
                record.compressedSize = CompressFile(file);
            } catch (const CompressionError& error) {
                listener.ShowMessage(fmt::sprintf(
                    "Trouble compressing files for web update utility: %s", error.what()));
            }
        }
        plainBytes += static_cast<double>(record.checksums.size);
        storedBytes += static_cast<double>(record.TransferSize());
    }
}

std::string ReadSigningKey(const fs::path& root, const fs::path& file) {
    if (IsInside(file, root)) {
        throw UpdateError(fmt::sprintf(
            "The signing key \"%s\" lies among the files to be published.", file.native()));
    }
    std::string key = ReadFile(file);
    if (!PublisherKeyOf(key)) {
        throw UpdateError(
            fmt::sprintf("The signing key \"%s\" must hold 64 hexadecimal digits.", file.native()));
    }
    return key;
}

void WriteSignedHashes(const fs::path& root, const ReleaseTable& table, std::string_view key) {
    SignedHashes hashes;
    for (const ReleaseRecord& record : table)
        hashes.Add(record.path, ReadFile(JoinPath(root, record.path)));
    SaveFile(root / kSignedHashesName, hashes.Sign(key).value());
}

void WriteReleaseList(const fs::path& root, const ReleaseTable& table) {
    SaveFile(root / kReleaseLogName, WriteReleaseLog(table));
    try {
        CompressFile(root / kReleaseLogName);
    } catch (const CompressionError& error) {
        throw UpdateError(
            fmt::sprintf("Trouble compressing \"%s\": %s", kReleaseLogName, error.what()));
    }
}

}  // namespace

void GenerateRelease(const fs::path& root, const fs::path& signingKeyFile,
                     std::string_view libraryKey, UpdateListener& listener) {
    listener.ShowStatus("Generating release database file...");
    try {
        const std::string key = signingKeyFile.empty() ? "" : ReadSigningKey(root, signingKeyFile);
        ReleaseTable table = ScanInstallation(root, libraryKey, listener);
        CompressReleaseFiles(root, table, listener);
        if (!key.empty()) WriteSignedHashes(root, table, key);
        WriteReleaseList(root, table);
    } catch (const FileError& error) {
        throw UpdateError(error.what());
    }
}

}  // namespace vorna
