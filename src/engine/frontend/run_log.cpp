#include "engine/frontend/run_log.h"

#include <ostream>

namespace vorna {

void RunLog::Write(std::string_view text) {
    if (stream_) *stream_ << text;
}

void RunLog::Flush() {
    if (stream_) stream_->flush();
}

}  // namespace vorna
