/// The little that the update needs of HTTP. The window layer supplies the implementation.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorna {

struct HttpResponse {
    enum class Transfer { Complete, Unreachable, Broken };

    Transfer transfer = Transfer::Complete;
    int status = 0;

    bool Succeeded() const { return transfer == Transfer::Complete && status / 100 == 2; }
};

class HttpClient {
public:
    /// Takes the next piece of the body and returns whether to go on. While the server is silent it
    /// is called now and then with an empty piece.
    using Receiver = std::function<bool(std::string_view piece)>;

    virtual ~HttpClient() = default;

    /// Makes a GET request and waits for its end.
    virtual HttpResponse Get(const std::string& url, const Receiver& receive) = 0;
};

}  // namespace vorna
