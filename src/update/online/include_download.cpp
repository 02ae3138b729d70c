#include "update/online/include_download.h"

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "engine/frontend/fatal_error.h"
#include "update/online/downloader.h"

namespace vorna {
namespace {

constexpr std::string_view kHtmlDoctype = "<!DOCTYPE HTML PUBLIC";

/// The status line's text is kept to this length, however long the address.
constexpr std::size_t kLongestStatus = 1000;

/// Passes everything on, with the address added to the progress text.
class AddressedListener final : public UpdateListener {
public:
    AddressedListener(UpdateListener& inner, std::string address)
        : inner_(inner), address_(std::move(address)) {
        inner_.ShowProgress("Down loading: " + address_.substr(0, kLongestStatus));
    }

    void ShowProgress(const std::string& text) override {
        inner_.ShowProgress((text + " of " + address_).substr(0, kLongestStatus));
    }
    void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
    bool AskRetry(const std::string& title, const std::string& text) override {
        return inner_.AskRetry(title, text);
    }
    bool IsCancelled() const override { return inner_.IsCancelled(); }

private:
    UpdateListener& inner_;
    std::string address_;
};

/// Some servers send their "not found" page with the status of a success.
bool IsErrorPage(std::string_view body) {
    if (!HasPrefixNoCase(kHtmlDoctype, body)) return false;
    for (int count = 0; count < 10; ++count) {
        const std::string_view line = NextLine(body);
        const auto holds = [line](std::string_view part) { return ContainsNoCase(line, part); };
        if (HasPrefixNoCase("<title>", line) && holds("Not Found") &&
            (holds("400") || holds("404") || holds("Error"))) {
            return true;
        }
    }
    return false;
}

/// An address must not choose a hidden file, or the netlist, its schematic or its results.
bool MayStoreAs(std::string_view name, const fs::path& netlist) {
    constexpr std::string_view kRunExtensions[] = {".asc", ".net", ".raw", ".log", ".plt", ".fra"};
    const auto isRunFile = [&](std::string_view extension) {
        return EqualsNoCase(name, WithExtension(netlist, extension).filename().native());
    };
    return IsPlainFileName(name) && !name.starts_with('.') &&
           !isRunFile(netlist.extension().native()) &&
           std::ranges::none_of(kRunExtensions, isRunFile);
}

void RefuseDocuments(std::string_view body, const std::string& address, const fs::path& local) {
    if (HasPrefixNoCase(kHtmlDoctype, body) || HasPrefixNoCase("<html>", body)) {
        FatalError("http transferred file, %s, is in HTML, not plain ASCII text.", local.native());
    }
    if (HasExtension(local, ".pdf") && HasPrefixNoCase("%PDF", body)) {
        SaveFile(local, body);
        FatalError("http transferred .pdf file %s to %s\n   Aborting simulation.", address,
                   local.native());
    }
}

}  // namespace

std::string IncludeAddress(std::string_view name) {
    if (HasPrefixNoCase("http:", name)) {
        name.remove_prefix(
            std::min(name.find_first_not_of("/\\", name.find(':') + 1), name.size()));
    }
    return "http://" + ReplaceAll(name, "\\", "/");
}

std::optional<fs::path> DownloadIncludeUrl(std::string_view name, const fs::path& netlist,
                                           HttpClient& client, UpdateListener& listener,
                                           RunLog& log) {
    const std::string address = IncludeAddress(name);
    const std::string fileName = address.substr(address.rfind('/') + 1);
    if (!MayStoreAs(fileName, netlist)) {
        log.LogErrorPrintf("http: %s may not be stored as \"%s\"\n", address, fileName);
        return std::nullopt;
    }
    const fs::path local = netlist.parent_path() / fileName;
    log.LogPrintf("http transferring %s to %s\n", address, local.native());
    try {
        AddressedListener addressed(listener, address);
        const auto [response, body] = Downloader(client, addressed).HttpDownload(address);
        if (response.status == 404 || IsErrorPage(body)) {
            log.LogErrorPrintf("http Error 404, Not Found: %s\n", address);
        } else if (!response.Succeeded()) {
            log.LogErrorPrintf("Could not read web file:\"%s\"\n", address);
        } else {
            RefuseDocuments(body, address, local);
            SaveFile(local, body);
            return local;
        }
    } catch (const FileError& error) {
        log.LogErrorPrintf("Could not open tranferred file: %s\n", error.what());
    } catch (const UpdateCancelled&) {
        log.LogPrintf("http transfer halted\n");
    }
    return std::nullopt;
}

}  // namespace vorna
