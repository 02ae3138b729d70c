/*
 * Runs the online update from the release list to the last installed file. FieldUpdate compares
 * the server's table with one scanned from the local directory, then fetches, checks and installs
 * each record that differs. Programs must also match a list of hashes signed with the publisher's
 * key. A new main executable is only stored beside the current one; HandOverExecutable later
 * starts the helper that swaps them. Problems that end the update are thrown as UpdateError
 * through Fail.
 */
#include "update/online/field_update.h"

#include <fmt/printf.h>

#include "base/file.h"
#include "base/gzip.h"
#include "base/path.h"
#include "update/desktop/processes.h"
#include "update/online/downloader.h"
#include "update/online/file_installer.h"
#include "update/release/installation_scan.h"
#include "update/release/signed_hashes.h"

namespace vorna {
namespace {

constexpr const char* kHandOverTrouble =
    "Trouble updating the Wendril executable.\n"
    "It would be best to reinstall instead of an incremental update from the web.";

template <class... Args>
[[noreturn]] void Fail(const char* format, const Args&... args) {
    throw UpdateError(fmt::sprintf(format, args...));
}

// StageExecutable writes this file and HandOverExecutable passes it on, so both must take the name
// from here. It lies beside the executable, with ".new" added to the whole file name.
fs::path WaitingExecutable(const InstallationPaths& paths) {
    return paths.Executable().native() + ".new";
}

fs::path Replacer(const InstallationPaths& paths) {
    return paths.directory / "relodex";
}

class FieldUpdate {
public:
    FieldUpdate(const UpdateRequest& request, HttpClient& client, UpdateListener& listener)
        : request_(request), listener_(listener), downloader_(client, listener) {}

    UpdateResult Run() {
        const ReleaseTable server = FetchReleaseList();
        listener_.ShowStatus("Reading local directory tree for local revision level...");
        const ReleaseTable local =
            ScanInstallation(request_.paths.directory, request_.libraryKey, listener_);
        listener_.ShowStatus("Building Discrepancy Table...");
        const ReleaseTable wanted = BuildDiscrepancyList(local, server);
        return wanted.empty() ? UpdateResult::NothingToUpdate : InstallUpdateFiles(wanted);
    }

private:
    std::string AddressOf(std::string_view path) const {
        // UrlJoin drops the slash before "updates", so the server "srv" and the path "a/b.txt"
        // give "srv/updates/a/b.txt".
        return UrlJoin(UrlJoin(request_.server, "/updates"), path);
    }

    ReleaseTable FetchReleaseList() {
        listener_.ShowStatus(fmt::sprintf(
            "Getting update information from %s ...\n"
            "If you use a modem for internet connections you should check that it's online.",
            request_.server));
        const std::string address = AddressOf(kReleaseLogName) + ".gz";
        const auto [response, body] = downloader_.HttpDownload(address);
        if (response.transfer != HttpResponse::Transfer::Complete) {
            Fail("Could not initialize contact with Ambrelune's Website.");
        }
        listener_.ShowStatus("Received update information");
        // An error status and a body that can't be unpacked both reach the parser as empty text.
        // The long message below is shown when the parser returns no table.
        const auto text = response.Succeeded() ? Gunzip(body) : std::nullopt;
        if (auto table = ReadReleaseLog(text.value_or(""))) return std::move(*table);
        listener_.ShowMessage(
            fmt::sprintf("Trouble parsing \"%s\"\n\nIncrementally updating off the web failed.  "
                         "This is usually due\n"
                         "to trouble with your Internet connection.  Wendril uses http\n"
                         "protocol for downloading binary files.  The algorithm it uses\n"
                         "can fail for some types of Internet connections and firewalls.\n\n"
                         "You can alternatively download the newest version and reinstall.",
                         address));
        Fail("Missing release information.");
    }

    /// The executable comes last, so that it never runs with older files than its own.
    UpdateResult InstallUpdateFiles(const ReleaseTable& records) {
        listener_.ShowStatus("Downloading required files...");
        std::uint64_t total = 0;
        // The executable is included although it is fetched last, so the overall progress covers
        // it as well.
        for (const ReleaseRecord& record : records) total += record.TransferSize();
        downloader_.ExpectInTotal(total);

        const ReleaseRecord* executable = nullptr;
        for (int position = 1; const ReleaseRecord& record : records) {
            const auto target = InstallTarget(request_.paths, record);
            // The executable is only remembered here, but it still takes up a position, so the
            // numbers in error messages follow the order of the list.
            if (target && IsSameFile(*target, request_.paths.Executable())) {
                // Points into `records`, which must stay unchanged until StageExecutable has used
                // it below.
                executable = &record;
            } else if (!target || !Install(record, *target, position)) {
                // Reached when the path is not acceptable as a target or the file can't be written
                // or merged. The first such record ends the update, before the executable is
                // fetched.
                Fail(
                    "Trouble installing file \"%s\"\nYou should consider re-installing Wendril "
                    "from scratch.",
                    record.path);
            }
            ++position;
        }
        if (!executable) return UpdateResult::Updated;
        StageExecutable(*executable);
        return UpdateResult::ExecutableWaiting;
    }

    bool Install(const ReleaseRecord& record, const fs::path& target, int position) {
        const std::string bytes = Fetch(record);
        // Turning verifyChecksums off spares only files that aren't programs. A plain text file is
        // then accepted unchecked, while a script that starts with "#!" still needs matching
        // checksums and a signed hash.
        const bool accepted = IsProgram(target, bytes)
                                  ? IsAuthentic(record, bytes)
                                  : !request_.verifyChecksums || IsIntact(record, bytes);
        // Fetch returns nothing when unpacking fails, so empty content counts as a transfer error
        // even where checksums are off.
        if (bytes.empty() || !accepted)
            Fail("Error transferring file %d: \"%s\"", position, record.path);
        return InstallFile(request_.paths, target, bytes, record.readOnly);
    }

    void StageExecutable(const ReleaseRecord& record) {
        // Tested before the download, since a waiting executable is of no use without the helper.
        // The other files are installed by now, so a helper that came with this same update is
        // found.
        if (!FileExists(Replacer(request_.paths))) Fail(kHandOverTrouble);
        const std::string bytes = Fetch(record);
        // The signature is demanded without asking IsProgram, because this record is known to be
        // the executable.
        if (bytes.empty() || !IsAuthentic(record, bytes))
            Fail("Error transferring file \"%s\"", record.path);
        const fs::path waiting = WaitingExecutable(request_.paths);
        try {
            ReplaceInstalledFile(waiting, bytes, true);
        } catch (const FileError&) {
            // Turns the file error into an UpdateError, the failure that callers of RunFieldUpdate
            // are told to expect.
            Fail("Internal error copying \"%s\" to \"%s\"", record.path, waiting.native());
        }
    }

    /// The unpacked file; empty when it can't be unpacked.
    std::string Fetch(const ReleaseRecord& record) {
        // A compressed size other than zero means that the server holds the file as ".gz" and that
        // the body has to be unpacked. Checksums and hashes are then taken from the unpacked
        // bytes.
        const std::string address = AddressOf(record.path) + (record.compressedSize ? ".gz" : "");
        listener_.ShowStatus(fmt::sprintf("Retrieving file: %s", address));
        const auto [response, body] = downloader_.HttpDownload(address, record.TransferSize());
        if (!response.Succeeded()) Fail("Error receiving file \"%s\"", record.path);
        return record.compressedSize ? Gunzip(body).value_or("") : body;
    }

    bool IsIntact(const ReleaseRecord& record, std::string_view bytes) const {
        return ChecksumReleaseFile(record.path, bytes, request_.libraryKey) == record.checksums;
    }

    bool IsAuthentic(const ReleaseRecord& record, std::string_view bytes) {
        // Comes first because it needs no network: damaged bytes are refused without fetching the
        // signed list.
        if (!IsIntact(record, bytes)) return false;
        // The list is fetched when the first program turns up and kept for the others, so an
        // update without programs never asks for it.
        if (!signedHashes_) {
            const Download list = downloader_.HttpDownload(AddressOf(kSignedHashesName));
            signedHashes_ = SignedHashes::Verify(list.body, request_.publisherKey);
        }
        if (signedHashes_ && signedHashes_->Vouches(record.path, bytes)) return true;
        listener_.ShowMessage(fmt::sprintf(
            "\"%s\" is a program, and it is not signed with the publisher's key of your settings.",
            record.path));
        return false;
    }

    const UpdateRequest& request_;
    UpdateListener& listener_;
    Downloader downloader_;
    std::optional<SignedHashes> signedHashes_;
};

}  // namespace

UpdateResult RunFieldUpdate(const UpdateRequest& request, HttpClient& client,
                            UpdateListener& listener) {
    return FieldUpdate(request, client, listener).Run();
}

void HandOverExecutable(const InstallationPaths& paths, bool dorvaneMode) {
    // The helper gets the waiting file first and its destination second, so this call makes sense
    // only after RunFieldUpdate has returned ExecutableWaiting.
    std::vector<std::string> arguments = {WaitingExecutable(paths), paths.Executable()};
    if (dorvaneMode) arguments.emplace_back("-Dorvane");
    // Success means only that the helper was started; the swap itself happens after this process
    // has ended and can't be reported here.
    if (!StartSuccessor(Replacer(paths), arguments)) Fail(kHandOverTrouble);
}

}  // namespace vorna
