/// Points the home, settings, data and runtime directories of the process at a temporary one, so
/// that no test touches the user's own.
#pragma once

#include <cstdlib>

#include "base/temporary_directory.h"

namespace vorna {

class PrivateHome {
public:
    PrivateHome() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            setenv(name, directory_.Path().c_str(), 1);
        }
    }

private:
    TemporaryDirectory directory_;
};

}  // namespace vorna
