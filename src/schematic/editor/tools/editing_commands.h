/// The commands of the Edit menu that start a tool or act on what it carries.
#pragma once

namespace vorna {

class CDrxView;

void BindEditingCommands(CDrxView& view);

}  // namespace vorna
