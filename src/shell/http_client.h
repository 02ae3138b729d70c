/// HTTP through Qt, with the user's Internet settings.
#pragma once

#include "settings/profile_settings.h"
#include "update/online/http_client.h"

namespace vorna {

/// Works on any thread, and also in a batch job, which has no application object.
class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(InternetSettings settings) : settings_(std::move(settings)) {}

    HttpResponse Get(const std::string& url, const Receiver& receive) override;

private:
    InternetSettings settings_;
};

}  // namespace vorna
