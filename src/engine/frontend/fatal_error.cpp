/*
 * Turns a message or an internal error number into the exception that ends a run; both end up in
 * EngineError.
 */
#include "engine/frontend/fatal_error.h"

namespace vorna {
namespace {

constexpr std::size_t kLongestText = 1000;

}  // namespace

EngineError::EngineError(const std::string& text)
    : std::runtime_error(text.size() > kLongestText ? text.substr(0, kLongestText) + "..." : text) {
}

void InternalError(int code) {
    FatalError("--- Internal Error %d ---\nPlease report this problem.", code);
}

}  // namespace vorna
