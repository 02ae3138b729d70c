/// The subcircuit definitions of a netlist: those drawn as sheets, and those copied from files.
#pragma once

#include "schematic/model/netlist/netlist_draft.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// The symbol's pins for a ".subckt" line, buses spelled out, each after a blank.
std::string FormatPortList(const SymbolDef& symbol);

/// The element lines of the sheet, and those of its directives that belong in a subcircuit.
void WriteSubcircuitBody(NetlistDraft& draft, Sheet& sheet);

/// Wraps a copy of the top sheet as the subcircuit of its own symbol, if it has one.
void WriteLvsTopSheet(NetlistDraft& draft, Sheet sheet);

/// Defines every block met so far, and every block met in doing so.
void WriteBlockDefinitions(NetlistDraft& draft);

/// Copies the files of the subcircuit symbols that the project modes have collected.
void WriteSubcircuitFiles(NetlistDraft& draft);

}  // namespace vorna
