/// How the update's work, which runs on a thread of its own, reaches the user.
#pragma once

#include <stdexcept>
#include <string>

namespace vorna {

/// Ends an update. what() is the reason, for the user.
class UpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Ends an update quietly, because the user asked for that.
struct UpdateCancelled {};

/// Called on the working thread. By default nothing is shown and nothing is retried.
class UpdateListener {
public:
    virtual ~UpdateListener() = default;

    /// What is being done; clears the progress text.
    virtual void ShowStatus(const std::string& /*text*/) {}
    virtual void ShowProgress(const std::string& /*text*/) {}
    virtual void ShowMessage(const std::string& /*text*/) {}

    /// The server can't be reached. Returns whether to try again.
    virtual bool AskRetry(const std::string& /*title*/, const std::string& /*text*/) {
        return false;
    }

    virtual bool IsCancelled() const { return false; }

    void ThrowIfCancelled() const {
        if (IsCancelled()) throw UpdateCancelled();
    }
};

}  // namespace vorna
