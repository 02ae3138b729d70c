/// "Select Visible Waveforms": which variables and expressions a pane shows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorna {

struct VisibleTraceItem {
    std::string text;
    bool isExpression = false;
    bool shown = false;
    std::string variable{};  ///< Shown again when its expression is cleared.

    bool operator==(const VisibleTraceItem&) const = default;
};

struct VisibleTracesRequest {
    std::vector<VisibleTraceItem> items;  ///< In the order of the list.
    bool autorange = true;
    bool startWithDialog = true;
    /// The window has not drawn anything yet: "Auto Range" is forced, and after 300 seconds
    /// without a touch the dialog closes by itself with what it proposes.
    bool firstShowing = false;
    /// Edits an item's text when it is double-clicked with Alt; nothing after Cancel.
    std::function<std::optional<std::string>(const std::string& text)> editText;
    bool sizeGrip = true;
};

struct VisibleTracesAnswer {
    std::vector<VisibleTraceItem> items;
    bool autorange = true;
    bool startWithDialog = true;
    bool changed = false;
};

std::optional<VisibleTracesAnswer> RunVisibleTracesDialog(const VisibleTracesRequest& request);

/// What the countdown shows after this many ticks of a second: nothing for the first thirty.
std::string CountdownText(int ticks);
inline constexpr int kCountdownSeconds = 300;

}  // namespace vorna
