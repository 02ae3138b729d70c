/// Fetches the files that a netlist includes by "http:" names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/frontend/run_log.h"
#include "update/online/http_client.h"
#include "update/update_listener.h"

namespace vorna {

/// "http://" and the name without its own "http:" and slashes, with backslashes made slashes.
std::string IncludeAddress(std::string_view name);

/// Stores the file beside the netlist, under the last component of its address, and returns its
/// path. When that fails the reason is logged and a file of that name stays as it was. The listener
/// gets the status line's text as its progress. A web page or PDF document ends the run.
std::optional<std::filesystem::path> DownloadIncludeUrl(std::string_view name,
                                                        const std::filesystem::path& netlist,
                                                        HttpClient& client,
                                                        UpdateListener& listener, RunLog& log);

}  // namespace vorna
