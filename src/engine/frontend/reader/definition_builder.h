/// Sorts a stream of cards into the blocks of a NetlistDefinition.
#pragma once

#include <string_view>
#include <vector>

#include "engine/frontend/reader/definition.h"
#include "engine/frontend/reader/logical_lines.h"

namespace vorna {

class DefinitionBuilder {
public:
    explicit DefinitionBuilder(NetlistDefinition& definition)
        : definition_(definition), open_{&definition.blocks.front()} {}

    /// Takes any card except those that name files and sections. The card must stay where it is.
    void Add(const NetlistCard& card, DotCard kind);

    /// Fails if a subcircuit is still open.
    void Finish() const;

private:
    void AddToBlock(Block& block, const NetlistCard& card, DotCard kind);
    void OpenSubcircuit(const NetlistCard& card);
    void ReadHeader(Block& block, std::string_view text);
    void AddParameters(Block& block, std::string_view text, const NetlistCard& card) const;
    void AddFunction(Block& block, const NetlistCard& card) const;

    NetlistDefinition& definition_;
    std::vector<Block*> open_;  ///< The top level, then the subcircuits not yet ended.
};

/// Takes the words before "params:" or the first "name=" off the front of a ".subckt" or X card.
std::vector<std::string_view> TakePositionalWords(std::string_view& cursor);

/// Reads "name[=]expression ...". A value in double quotes is a remark and defines nothing.
std::vector<ParameterDefinition> ReadAssignments(std::string_view text, const NetlistCard& card,
                                                 Notation notation);

}  // namespace vorna
