/*
 * Gives the answers of a host with nobody to ask: no include file is fetched, and a missing model
 * is fatal.
 */
#include "engine/api/engine_host.h"

#include "engine/frontend/fatal_error.h"

namespace vorna {

std::optional<std::filesystem::path> EngineHost::DownloadIncludeUrl(const std::string&,
                                                                    const std::filesystem::path&,
                                                                    RunLog&) {
    return std::nullopt;
}

bool EngineHost::WarnMissingModel(const std::string& model, const std::string& message) {
    // Passed as an argument, so that a "%" in the message is not read as a format.
    if (!message.empty()) FatalError("%s", message);
    FatalError("Can't find definition of model \"%s\"", model);
}

}  // namespace vorna
