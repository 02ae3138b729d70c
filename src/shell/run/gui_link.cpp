/*
 * Queues actions from a worker and runs them on the GUI thread, one for each queued wake-up. One
 * mutex guards the queue and the closed flag, so nothing can be added after Close.
 */
#include "shell/run/gui_link.h"

#include <QMetaObject>

namespace vorna {

void GuiLink::Post(std::function<void()> action) {
    const std::lock_guard lock(mutex_);
    if (closed_) return;
    pending_.push_back(std::move(action));
    QMetaObject::invokeMethod(&waker_, "Wake", Qt::QueuedConnection);
}

void GuiLink::RunNext() {
    std::unique_lock lock(mutex_);
    // Close may have emptied the queue while a wake-up was still on its way.
    if (pending_.empty()) return;
    const std::function<void()> action = std::move(pending_.front());
    pending_.pop_front();
    // The action must run unlocked: it may reply or post, and both take this same mutex, which is
    // not recursive.
    lock.unlock();
    action();
}

void GuiLink::Call(std::function<void()> action) {
    Await<bool>([action = std::move(action)](const Reply<bool>& reply) {
        action();
        reply(true);
    });
}

void GuiLink::Close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    pending_.clear();
    changed_.notify_all();
}

}  // namespace vorna
