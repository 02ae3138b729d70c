/*
 * Reads a dropped parameter's value so that the cursor moves past it; a flag has no value to read.
 */
#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER {

void SkipValue(Ignored kind, ParamValue& value) {
    switch (kind) {
        case Ignored::Flag: break;
        case Ignored::Number: value.Number(); break;
        case Ignored::Vector: value.Vector(); break;
        case Ignored::Text: value.Cursor().Text(); break;
    }
}

}  // namespace vorna::VORNA_SOLVER
