/// Editing the sheet's analysis directives in the simulation command editor.
#pragma once

namespace vorna {

class CDrxView;

void BindSimulationCommand(CDrxView& view);

}  // namespace vorna
