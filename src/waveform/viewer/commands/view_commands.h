/// The commands of a waveform window that need no dialog of their own.
#pragma once

namespace vorna {

class CRawView;

void BindViewCommands(CRawView& view);

}  // namespace vorna
