#include "engine/devices/bsim/shared/model_check.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "base/text.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

/// A component that does not begin with a digit counts as 0, a sign included.
std::vector<unsigned> ComponentsOf(std::string_view version) {
    const std::string spaced = ReplaceAll(version, ".", " ");
    std::vector<unsigned> components;
    for (const std::string_view word : SplitWords(spaced)) {
        std::from_chars(word.data(), word.data() + word.size(), components.emplace_back());
    }
    return components;
}

}  // namespace

bool IsSupportedModelVersion(std::string_view supported, std::string_view version) {
    std::vector<unsigned> ours = ComponentsOf(supported);
    std::vector<unsigned> theirs = ComponentsOf(version);
    if (theirs.empty()) return true;
    // Of what follows the supported components, only the first counts.
    if (theirs.size() > ours.size() + 1) theirs.resize(ours.size() + 1);
    const size_t count = std::max(ours.size(), theirs.size());
    ours.resize(count);
    theirs.resize(count);
    return theirs.front() == ours.front() && theirs <= ours;
}

}  // namespace vorna::VORNA_SOLVER::bsim
