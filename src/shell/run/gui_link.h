/// Carries calls from a worker thread to the GUI thread, until the GUI thread closes it.
#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vorna {

/// Made on the GUI thread, where it runs what the link has pending each time it is woken.
class GuiLinkWaker : public QObject {
    Q_OBJECT

public:
    explicit GuiLinkWaker(std::function<void()> runNext) : runNext_(std::move(runNext)) {}

    /// Invoked by name, so that the worker hands the GUI thread no data of its own.
    Q_INVOKABLE void Wake() { runNext_(); }

private:
    std::function<void()> runNext_;
};

/// Made on the GUI thread, and always held by a shared pointer, since a call under way keeps it
/// alive.
class GuiLink : public std::enable_shared_from_this<GuiLink> {
public:
    template <class Value>
    using Reply = std::function<void(Value)>;

    /// Has `action` run on the GUI thread, after those posted before, unless the link closes first.
    void Post(std::function<void()> action);

    /// Posts `request` and waits until it replies, which it may also do later on. There is no value
    /// when the link closes first. The worker then goes on, so a request that runs an event loop
    /// must own all that it uses.
    template <class Value>
    std::optional<Value> Await(std::function<void(Reply<Value>)> request) {
        const auto slot = std::make_shared<std::optional<Value>>();
        const Reply<Value> reply = [link = shared_from_this(), slot](Value value) {
            const std::lock_guard lock(link->mutex_);
            if (!*slot) *slot = std::move(value);
            link->changed_.notify_all();
        };
        Post([request = std::move(request), reply] { request(reply); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || slot->has_value(); });
        return *slot;
    }

    /// Posts `action` and waits for its end, as Await does.
    void Call(std::function<void()> action);

    /// Drops what is pending and what comes later, and lets a waiting worker go.
    void Close();

private:
    void RunNext();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> pending_;
    bool closed_ = false;
    /// Calls that are still queued for it go with it.
    GuiLinkWaker waker_{[this] { RunNext(); }};
};

}  // namespace vorna
