/// An HTTP server for tests: answers "http://server/PATH" with the file PATH of a directory.
#pragma once

#include "base/file.h"
#include "base/path.h"
#include "update/online/http_client.h"

namespace vorna {

class DirectoryServer final : public HttpClient {
public:
    static constexpr std::string_view kAddress = "http://server";

    explicit DirectoryServer(fs::path root) : root_(std::move(root)) {}

    HttpResponse Get(const std::string& url, const Receiver& receive) override {
        if (!url.starts_with(kAddress)) return {HttpResponse::Transfer::Unreachable};
        const fs::path file = JoinPath(root_, url.substr(kAddress.size()));
        receive(FileExists(file) ? ReadFile(file) : "No such page");
        return {.status = FileExists(file) ? 200 : 404};
    }

private:
    fs::path root_;
};

}  // namespace vorna
