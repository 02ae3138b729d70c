/// Handing the schematic to a circuit-board layout tool.
#pragma once

namespace vorna {

class CDrxView;

void BindNetlistExport(CDrxView& view);

}  // namespace vorna
