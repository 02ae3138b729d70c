/// The commands that every schematic window has of itself: undo, zooming, what is displayed, the
/// report panels, pictures of the window, and the Hierarchy menu.
#pragma once

namespace vorna {

class CDrxView;

void BindViewCommands(CDrxView& view);

}  // namespace vorna
