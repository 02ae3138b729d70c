/*
 * Translates the names of pin currents by way of the ports that the header lists for each call,
 * and splits the name of a bus pin's current into its call and its bus.
 */
#include "waveform/data/pin_currents.h"

#include <algorithm>

#include "base/circuit_names.h"

namespace vorna {
namespace {

constexpr std::string_view kPinCurrentLabel = "Ix(";

std::string PinCurrentName(const Backannotation& call, std::string_view pin) {
    return std::string(kPinCurrentLabel).append(call.instance).append(":").append(pin).append(")");
}

}  // namespace

const Backannotation* FindBackannotation(const RawDataset& dataset, std::string_view instance) {
    // The name as given is tried on all calls before its result form, so a literal match wins.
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
    // Ports and pins pair up by position; a surplus on either side is ignored.
    for (std::size_t i = 0; i < std::min(call->ports.size(), pinNames.size()); ++i) {
        // Looks among the names in the file, which renaming leaves alone. With ports a, b and pins
        // b, a, the second round still finds the original b.
        const auto variable = dataset.FindStoredVariable(PinCurrentName(*call, call->ports[i]));
        if (!variable || pinNames[i].empty()) continue;
        dataset.RenameVariable(*variable, PinCurrentName(*call, pinNames[i]));
    }
}

std::optional<BusPinCurrent> IsValidPinCurrent(std::string_view text) {
    if (!HasPrefixNoCase(kPinCurrentLabel, text) || !text.ends_with(')')) return std::nullopt;
    text.remove_suffix(1);
    // The colon of a bus range lies inside brackets, as may one of an instance array.
    std::size_t pinStart = 0;
    // The last colon outside brackets wins: "Ix(u1:u2:D[0:7])" splits into "Ix(u1:u2:" and
    // "D[0:7]".
    for (std::size_t i = kPinCurrentLabel.size(); i < text.size(); ++i) {
        if (const std::size_t close = BracketGroupEnd(text, i); close != kNotFound) i = close;
        if (text[i] == ':') pinStart = i + 1;
    }
    if (pinStart == 0 || !IsBusName(text.substr(pinStart))) return std::nullopt;
    return BusPinCurrent{std::string(text.substr(0, pinStart)), std::string(text.substr(pinStart))};
}

}  // namespace vorna
