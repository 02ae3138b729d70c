/*
 * Runs work on a std::async thread while a GUI timer polls it every 125 ms. The two sides share
 * texts_ under mutex_ and the atomic cancelled_, and an exception comes back through work_. The
 * owner calls Start, waits for the finished callback and may then call ThrowIfFailed.
 */
#include "app/installation/background_task.h"

#include <QCoreApplication>

#include "platform/dialogs/messages.h"

namespace vorna {

using namespace std::chrono_literals;

BackgroundTask::BackgroundTask(std::function<void(const Texts&)> show,
                               std::function<void()> finished) {
    timer_.callOnTimeout([this, show = std::move(show), finished = std::move(finished)] {
        show(CurrentTexts());
        if (!HasEnded()) return;
        // Stopped before finished() runs, so that an event loop started there can't trigger it
        // twice.
        timer_.stop();
        finished();
    });
}

BackgroundTask::~BackgroundTask() {
    // Without this, processEvents() below could run the callbacks on an owner that is being
    // destroyed.
    timer_.stop();
    Cancel();
    // The work may be waiting for this thread to show a message.
    while (work_.valid() && work_.wait_for(10ms) != std::future_status::ready)
        QCoreApplication::processEvents();
}

void BackgroundTask::Start(std::function<void(UpdateListener&)> work) {
    work_ = std::async(std::launch::async, std::move(work), std::ref(*this));
    timer_.start(125ms);
}

void BackgroundTask::ThrowIfFailed() {
    if (!HasEnded()) throw UpdateCancelled();
    // get() rethrows the work's exception and empties work_, so a second call would throw
    // UpdateCancelled.
    work_.get();
}

bool BackgroundTask::HasEnded() const {
    return work_.valid() && work_.wait_for(0s) == std::future_status::ready;
}

BackgroundTask::Texts BackgroundTask::CurrentTexts() {
    const std::scoped_lock lock(mutex_);
    return texts_;
}

void BackgroundTask::ShowStatus(const std::string& text) {
    const std::scoped_lock lock(mutex_);
    // A new status also clears the progress text.
    texts_ = {.status = text};
}

void BackgroundTask::ShowProgress(const std::string& text) {
    const std::scoped_lock lock(mutex_);
    texts_.progress = text;
}

void BackgroundTask::ShowMessage(const std::string& text) {
    if (!cancelled_) vorna::ShowMessage(text);
}

bool BackgroundTask::AskRetry(const std::string& title, const std::string& text) {
    return !cancelled_ &&
           Ask({text, Buttons::RetryCancel, MessageIcon::Warning, title}) == Answer::Ok;
}

}  // namespace vorna
