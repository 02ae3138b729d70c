/// The currents into the pins of subcircuit calls. The simulator names them after the subcircuit's
/// ports; a schematic renames them after its symbol's pins.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "waveform/data/raw_dataset.h"

namespace vorna {

/// The ports of the call, whose name may have its X and any case; null when there is no such call.
const Backannotation* FindBackannotation(const RawDataset& dataset, std::string_view instance);

/// Renames "Ix(instance:port)" to "Ix(instance:pin)", port by port; an empty pin name keeps the
/// port's. Doing it again changes nothing, even where pins and ports share names.
void RenamePinCurrents(RawDataset& dataset, std::string_view instance,
                       std::span<const std::string> pinNames);

struct BusPinCurrent {
    std::string prefix;  ///< "Ix(u1:"
    std::string bus;     ///< "D[0:7]"
};

/// The two halves of a text such as "Ix(u1:D[0:7])"; nothing unless the pin is a bus.
std::optional<BusPinCurrent> IsValidPinCurrent(std::string_view text);

}  // namespace vorna
