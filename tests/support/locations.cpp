/*
 * Both paths are macros that must be defined when this is compiled.
 */
#include "tests/support/locations.h"

namespace vorna {

std::filesystem::path SourceDirectory() {
    return VORNA_SOURCE_DIR;
}

std::filesystem::path StageDirectory() {
    return VORNA_STAGE_DIR;
}

}  // namespace vorna
