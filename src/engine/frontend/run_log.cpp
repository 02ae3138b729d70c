#include "engine/frontend/run_log.h"

#include <ostream>

namespace vorna {

void RunLog::Write(std::string_view text) {
    if (!stream_) return;
    *stream_ << text;
    // A run stopped by a signal never closes its log: each finished line must be on disk.
    if (text.ends_with('\n')) stream_->flush();
}

void RunLog::Flush() {
    if (stream_) stream_->flush();
}

}  // namespace vorna
