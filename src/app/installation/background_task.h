/// Runs the work of an update or an uninstallation on a thread, for a dialog that shows its
/// progress.
#pragma once

#include <QTimer>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>

#include "update/update_listener.h"

namespace vorna {

class BackgroundTask final : public UpdateListener {
public:
    struct Texts {
        std::string status;
        std::string progress;
    };

    /// `show` is called now and then, and `finished` once, both on the GUI thread.
    BackgroundTask(std::function<void(const Texts&)> show, std::function<void()> finished);

    /// Cancels work that is still going on, and waits for it.
    ~BackgroundTask() override;

    void Start(std::function<void(UpdateListener&)> work);
    bool IsRunning() const { return timer_.isActive(); }

    /// The work stops at its next step; `finished` follows as usual.
    void Cancel() { cancelled_ = true; }

    /// Throws what the work threw, or UpdateCancelled if it has not finished.
    void ThrowIfFailed();

private:
    void ShowStatus(const std::string& text) override;
    void ShowProgress(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool AskRetry(const std::string& title, const std::string& text) override;
    bool IsCancelled() const override { return cancelled_; }

    bool HasEnded() const;
    Texts CurrentTexts();

    QTimer timer_;
    std::atomic<bool> cancelled_ = false;
    std::mutex mutex_;
    Texts texts_;
    std::future<void> work_;
};

}  // namespace vorna
