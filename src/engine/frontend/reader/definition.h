/// A netlist as it was written: its cards sorted into the top level and the subcircuit definitions.
/// It is read once and serves every step of a run.
#pragma once

#include <deque>
#include <exception>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/expression/syntax_tree.h"
#include "engine/frontend/front_end_host.h"
#include "engine/frontend/netlist_card.h"

namespace vorna {

struct ParameterDefinition {
    std::string name;
    SyntaxNode value;
    const NetlistCard* card = nullptr;
};

struct FunctionDefinition {
    std::vector<std::string> arguments;
    SyntaxNode body;
    std::string bodyText;  ///< As it was written, braces and all.
};

/// The top level or the body of one subcircuit. Names are in lower case, and of two definitions of
/// a name the tables keep the later.
struct Block {
    template <class T>
    using Table = std::unordered_map<std::string, T>;

    std::string name;
    const NetlistCard* header = nullptr;  ///< Null for the top level.
    const Block* enclosing = nullptr;
    std::vector<std::string> ports;
    Table<std::size_t> portIndex;

    std::vector<const NetlistCard*> elements;
    std::vector<const NetlistCard*> directives;  ///< The dot cards that define nothing.

    std::vector<ParameterDefinition> parameters;
    Table<std::size_t> parameterIndex;
    Table<FunctionDefinition> functions;
    Table<const NetlistCard*> models;
    Table<std::vector<std::string>> bins;  ///< The names "m.1", "m.2" ... by their stem.
    Table<const Block*> subcircuits;

    /// The first error in the body. It is raised on use, so that one bad subcircuit doesn't spoil a
    /// whole library.
    std::exception_ptr fault;
};

struct NetlistDefinition {
    std::string title;
    std::filesystem::path directory;
    FrontEndSettings settings;
    std::deque<NetlistSource> sources;           ///< Of the cards, one for each file read.
    std::deque<std::vector<NetlistCard>> files;  ///< Owns the cards.
    std::deque<Block> blocks = std::deque<Block>(1);
    std::unordered_set<std::string> globalNodes;

    const Block& TopLevel() const { return blocks.front(); }
};

}  // namespace vorna
