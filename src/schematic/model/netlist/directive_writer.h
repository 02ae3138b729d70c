/// Copying a sheet's texts into its netlist. A card is kept or dropped whole, with its "+" lines.
#pragma once

#include <optional>

#include "schematic/model/netlist/directives.h"
#include "schematic/model/netlist/netlist_draft.h"
#include "schematic/model/netlist/netlister.h"

namespace vorna {

/// What the top sheet is being written as.
struct TopSheetRole {
    bool isSubcircuit = false;
    bool isExtraction = false;
    std::optional<DemoRun> demo = {};
    std::optional<DirectivePosition> header = {};  ///< Its own ".subckt" card, not to be repeated.
};

/// The comments and directives of the top sheet, with only the chosen analysis.
void WriteTopDirectives(NetlistDraft& draft, const Sheet& sheet, const TopSheetRole& role);

/// The directives that travel inside a block's definition, nested definitions included.
void WriteLocalDirectives(NetlistDraft& draft, const Sheet& sheet);

/// The one card that begins at the position.
void WriteDirectiveCard(NetlistDraft& draft, const Sheet& sheet, DirectivePosition position);

/// Counts the definitions that are open, line by line.
int NestingAfter(std::string_view line, int nesting);

}  // namespace vorna
