/// Merges the text of a downloaded model library into the text of the user's.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

/// The user's library under the standard header, with CR LF line ends. Each downloaded model takes
/// the place of the user's model of that name, or else is appended; of the user's models that share
/// a name only the first stays. The user's comments, subcircuits and other cards are all kept.
std::string MergeModelText(std::string_view user, std::string_view download);

}  // namespace vorna
