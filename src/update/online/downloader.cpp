/*
 * Builds addresses and fetches them into memory through an HttpClient, whose pieces arrive in a
 * callback that also drives the progress display. HttpDownload repeats Attempt while the server is
 * unreachable and the user agrees. The overall figures span several downloads and start afresh
 * with ExpectInTotal.
 */
#include "update/online/downloader.h"

#include <fmt/printf.h>

#include "base/text.h"

namespace vorna {
namespace {

/// A server that sends more than this is broken or hostile.
constexpr std::size_t kLargestDownload = 1u << 30;

}  // namespace

std::string UrlJoin(std::string_view base, std::string_view path) {
    std::string url = ReplaceAll(base, "\\", "/");
    std::string rest = ReplaceAll(path, "\\", "/");
    // Joining "srv" and "./a\b" gives "srv/a/b". With an empty base no slash is added: "/a"
    // becomes "a", while "./a" stays as it is.
    if (rest.starts_with('/')) {
        rest.erase(0, 1);
    } else if (!url.empty() && rest.starts_with("./")) {
        rest.erase(0, 2);
    }
    if (!url.empty() && !url.ends_with('/')) url += '/';
    return url + rest;
}

std::string FormatByteSize(std::uint64_t bytes) {
    if (bytes < 1024) return fmt::format("{} bytes", bytes);
    constexpr std::string_view kUnits[] = {"KB", "MB", "GB"};
    double size = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // The unit changes at 1000, not at 1024: 1,024,000 bytes are 1000 KB, so they become 0.9765625
    // MB and print as "0.98 MB". GB is the last unit, and larger sizes just grow in it.
    for (; size >= 1000 && unit + 1 < std::size(kUnits); ++unit) size /= 1024;
    return fmt::sprintf("%.*f %s", size < 10 ? 2 : size < 100 ? 1 : 0, size, kUnits[unit]);
}

void Downloader::ExpectInTotal(std::uint64_t bytes) {
    total_ = bytes;
    // Bytes received before this call, such as those of a release list, don't count towards the
    // new total.
    totalReceived_ = 0;
}

Download Downloader::HttpDownload(const std::string& url, std::uint64_t expectedSize) {
    const std::string unreachable = fmt::sprintf(
        "Could not access web file:\"%s\"\n  If your Internet access is by dial up modem "
        "connection,"
        "you should establish that connection now and select retry.",
        url);
    Download download;
    do {
        download = Attempt(url, expectedSize);
        listener_.ThrowIfCancelled();
    } while (download.response.transfer == HttpResponse::Transfer::Unreachable &&
             listener_.AskRetry("No Internet Connection", unreachable));
    if (download.response.transfer == HttpResponse::Transfer::Broken) {
        listener_.ShowMessage(fmt::sprintf("Could not read web file:\"%s\"\n.", url));
    }
    // A broken or refused download is returned too, perhaps with part of its body, so callers must
    // look at the response.
    return download;
}

Download Downloader::Attempt(const std::string& url, std::uint64_t expectedSize) {
    Download download;
    download.response = client_.Get(url, [&](std::string_view piece) {
        download.body += piece;
        totalReceived_ += piece.size();
        if (!piece.empty())
            listener_.ShowProgress(ProgressText(download.body.size(), expectedSize));
        // The size is tested after the piece is added, so the body can pass the limit by part of a
        // piece.
        return !listener_.IsCancelled() && download.body.size() <= kLargestDownload;
    });
    return download;
}

std::string Downloader::ProgressText(std::uint64_t received, std::uint64_t expected) const {
    const std::string receivedText = FormatByteSize(received);
    const std::string expectedText = FormatByteSize(expected);
    // This test and the next also keep the divisions below from dividing by zero.
    if (expected == 0) return fmt::sprintf("Received %s", receivedText);
    if (total_ == 0) {
        return fmt::sprintf("Received %s of %s (%3d%% done)\n", receivedText, expectedText,
                            100 * received / expected);
    }
    const std::string overall =
        fmt::sprintf("\nOverall Progress: %s of %s (%3d%% done)", FormatByteSize(totalReceived_),
                     FormatByteSize(total_), 100 * totalReceived_ / total_);
    // The rounded texts are compared, not the bytes: 1,048,000 of 1,048,576 both read "1.00 MB",
    // so the line for this file is already dropped.
    if (receivedText == expectedText) return overall;
    return fmt::sprintf("Received %s of %s this file...", receivedText, expectedText) + overall;
}

}  // namespace vorna
