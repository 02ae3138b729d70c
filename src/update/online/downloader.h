/// Fetches files into memory, telling the user how far it has come and what went wrong.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "update/online/http_client.h"
#include "update/update_listener.h"

namespace vorna {

/// The base address, one slash, and the path without its leading "./". Backslashes become slashes.
std::string UrlJoin(std::string_view base, std::string_view path);

/// Such as "532 bytes" or "1.25 MB".
std::string FormatByteSize(std::uint64_t bytes);

struct Download {
    HttpResponse response;
    std::string body;
};

class Downloader {
public:
    Downloader(HttpClient& client, UpdateListener& listener)
        : client_(client), listener_(listener) {}

    /// The bytes of all the downloads to come, for the overall progress.
    void ExpectInTotal(std::uint64_t bytes);

    /// `expectedSize` is 0 when unknown. Throws UpdateCancelled.
    Download HttpDownload(const std::string& url, std::uint64_t expectedSize = 0);

private:
    Download Attempt(const std::string& url, std::uint64_t expectedSize);
    std::string ProgressText(std::uint64_t received, std::uint64_t expected) const;

    HttpClient& client_;
    UpdateListener& listener_;
    std::uint64_t total_ = 0;
    std::uint64_t totalReceived_ = 0;
};

}  // namespace vorna
