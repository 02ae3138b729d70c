/// Registers the windows of the capacitor, inductor, ferrite-bead and resistor libraries.
#pragma once

namespace vorna {

class AppContext;

void RegisterPartLibraryWindows(AppContext& context);

}  // namespace vorna
