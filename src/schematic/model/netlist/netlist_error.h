/// How a netlister gives up: by an exception that its entry point turns into a message.
#pragma once

#include <optional>
#include <type_traits>

#include "schematic/model/model_host.h"

namespace vorna {

struct NetlistAbandoned {
    ModelMessage message = {};  ///< Without text when the user has already been told.
};

[[noreturn]] inline void ThrowNetlistError(std::string text, std::string title = "Netlist error") {
    throw NetlistAbandoned{{std::move(text), std::move(title), ModelMessage::Severity::Error}};
}

/// The result of `write`; nothing, after showing the reason, when it gives up.
template <class Writer>
std::optional<std::invoke_result_t<Writer>> UnlessAbandoned(ModelHost& host, Writer write) {
    try {
        return write();
    } catch (const NetlistAbandoned& abandoned) {
        if (!abandoned.message.text.empty()) host.Show(abandoned.message);
        return std::nullopt;
    }
}

}  // namespace vorna
