/// The command File Open.
#pragma once

#include <vector>

#include "platform/dialogs/file_dialogs.h"

namespace vorna {

class AppContext;

/// The filter of the kind of document that was opened last comes first.
std::vector<FileFilter> FileOpenFilters(int lastKind, bool withBinarySchematics);

/// Asks for files and opens them; offers to create a netlist or schematic that does not exist.
void RunFileOpen(AppContext& context);

}  // namespace vorna
