/// The traces that a waveform window shows. Kept apart from the schematic's headers, whose mouse
/// events share a name with the waveform window's.
#pragma once

#include <string>
#include <vector>

namespace vorna {

class CRawDoc;

std::vector<std::string> PlottedTraces(CRawDoc& waveforms);

}  // namespace vorna
