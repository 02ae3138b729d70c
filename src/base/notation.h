/// The user's choices on how numbers with scale suffixes are read and written.
#pragma once

namespace vorna {

struct Notation {
    bool accept3k4 = true;  ///< Digits after a scale letter are the fraction: 3k4 is 3.4k.
    bool greekMu = true;    ///< Micro is written as the micro sign instead of "u".
};

}  // namespace vorna
