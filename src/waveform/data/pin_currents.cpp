#include "waveform/data/pin_currents.h"

#include <algorithm>

#include "base/number_parse.h"
#include "waveform/data/trace_names.h"

namespace vorna {
namespace {

constexpr std::string_view kPinCurrentLabel = "Ix(";

std::string PinCurrentName(const Backannotation& call, std::string_view pin) {
    return std::string(kPinCurrentLabel).append(call.instance).append(":").append(pin).append(")");
}

/// Whether the text is two integers with a colon between them.
bool IsIndexRange(std::string_view text) {
    const std::vector<std::string_view> ends = Split(text, ':');
    return ends.size() == 2 && ParseInteger(ends[0]) && ParseInteger(ends[1]);
}

}  // namespace

const Backannotation* FindBackannotation(const RawDataset& dataset, std::string_view instance) {
    for (const std::string_view name : {instance, ResultFormOfCall(instance)}) {
        for (const Backannotation& call : dataset.Header().backannotations) {
            if (EqualsNoCase(call.instance, name)) return &call;
        }
    }
    return nullptr;
}

void RenamePinCurrents(RawDataset& dataset, std::string_view instance,
                       std::span<const std::string> pinNames) {
    const Backannotation* call = FindBackannotation(dataset, instance);
    if (!call) return;
    for (std::size_t i = 0; i < std::min(call->ports.size(), pinNames.size()); ++i) {
        const auto variable = dataset.FindStoredVariable(PinCurrentName(*call, call->ports[i]));
        if (!variable || pinNames[i].empty()) continue;
        dataset.RenameVariable(*variable, PinCurrentName(*call, pinNames[i]));
    }
}

std::optional<BusPinCurrent> IsValidPinCurrent(std::string_view text) {
    if (!HasPrefixNoCase(kPinCurrentLabel, text) || !text.ends_with("])")) return std::nullopt;
    const std::size_t bracket = text.rfind('[');
    if (bracket == kNotFound) return std::nullopt;
    const std::size_t colon = text.rfind(':', bracket);
    if (colon == kNotFound) return std::nullopt;
    if (!IsIndexRange(text.substr(bracket + 1, text.size() - bracket - 3))) return std::nullopt;
    return BusPinCurrent{std::string(text.substr(0, colon + 1)),
                         std::string(text.substr(colon + 1, text.size() - colon - 2))};
}

}  // namespace vorna
