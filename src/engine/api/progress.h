/// Keeps a long computation in touch with the user: status texts, pausing and halting.
#pragma once

#include "base/clock.h"
#include "engine/api/engine_host.h"
#include "engine/api/run_control.h"

namespace vorna {

class Progress {
public:
    Progress(EngineHost& host, const RunControl& control) : host_(host), control_(control) {}

    /// Waits out a pause, throws `RunHalted`, and now and then shows the text that `status` makes.
    template <class MakeText>
    void Report(const MakeText& status) {
        control_.ThrowIfHalted();
        if (shown_ && sinceShown_.Seconds() < kInterval) return;
        shown_ = true;
        host_.ShowStatus(status());
        sinceShown_.Restart();
    }

private:
    static constexpr double kInterval = 0.1;

    EngineHost& host_;
    const RunControl& control_;
    Stopwatch sinceShown_;
    bool shown_ = false;
};

}  // namespace vorna
