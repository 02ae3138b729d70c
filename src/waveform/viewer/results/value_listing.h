/// Results that have nothing to plot, an operating point or a transfer function, as a table.
#pragma once

#include "shell/controls/text_view_dialog.h"

namespace vorna {

class RawDataset;

/// A heading, then the name, value and quantity of each variable. Loads all of them, and throws
/// `WaveformError` if it can't.
TextListing ValueListing(RawDataset& dataset);

}  // namespace vorna
