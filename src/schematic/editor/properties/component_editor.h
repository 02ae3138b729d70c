/// Opens the dialog that suits a placed component, or one of its texts, and writes the answer back.
#pragma once

#include "schematic/editor/view/tool.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// Ctrl asks for the list of all attributes in place of the component's own dialog; Ctrl and Shift
/// put its texts back beside it.
void EditComponent(CDrxView& view, SymbolInstance& instance, const PointerEvent& click);

void EditAttributeWindow(CDrxView& view, SymbolInstance& instance, Attribute& attribute);

}  // namespace vorna
