/// One use of a block: the top level, or one call of a subcircuit. It knows what the names on the
/// block's cards stand for there.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/expression/parser.h"
#include "engine/frontend/reader/definition.h"

namespace vorna {

/// What the scopes of one deck share.
struct DeckContext {
    std::shared_ptr<const NetlistDefinition> definition;
    SyntaxOptions syntax;
    double temperature = 27;
    double stopTime = 0;  ///< Of the transient analysis, if there is one.
    std::unordered_set<std::string> callNames;

    mutable bool temperatureUsed = false;
    mutable int evaluationDepth = 0;

    double Temperature() const {
        temperatureUsed = true;
        return temperature;
    }
};

class Scope {
public:
    /// The top level.
    explicit Scope(const DeckContext& context);

    /// A call of `block` from `caller`, with the deck's node for each port.
    Scope(const Block& block, const Scope& caller, const std::string& callName,
          std::vector<std::string> portNodes, std::vector<ParameterDefinition> arguments);

    const DeckContext& Context() const { return context_; }
    const Block& Body() const { return block_; }
    const Scope* Caller() const { return caller_; }

    /// "u1:x2:", or empty at the top level.
    const std::string& Prefix() const { return prefix_; }

    /// The scope of the block in whose text this one's definition stands.
    const Scope* Enclosing() const;

    /// Which port a lower-case node name is, if any.
    std::optional<std::size_t> PortOf(const std::string& node) const;

    /// The deck's name for a lower-case node name on an element of this block.
    std::string NodeName(const std::string& node) const;

    // These also take a path into a subcircuit, whose levels may be written with their X.
    std::string ReferencedNodeName(std::string_view written) const;
    std::string InstanceName(std::string_view written) const;

    /// Looks in the call's arguments, then in the block, then in the callers. Values are computed
    /// on first use, so the order of the cards doesn't matter.
    std::optional<double> Parameter(const std::string& name) const;

    /// Gives a parameter a value that overrides its definition.
    void SetParameter(const std::string& name, double value) { values_[name] = value; }

    /// A user function and the scope that defines it, or two nulls.
    std::pair<const FunctionDefinition*, const Scope*> FindFunction(const std::string& name) const;

private:
    const ParameterDefinition* FindArgument(const std::string& name) const;
    double Evaluate(const ParameterDefinition& parameter, const Scope& home) const;
    std::string ResolveLevels(std::string_view& path) const;

    const DeckContext& context_;
    const Block& block_;
    const Scope* caller_ = nullptr;
    std::string prefix_;
    std::vector<std::string> portNodes_;
    std::vector<ParameterDefinition> arguments_;
    /// An entry without a value is being computed.
    mutable std::unordered_map<std::string, std::optional<double>> values_;
};

/// What a Deck points into.
class DeckStorage {
public:
    DeckContext context;
    std::deque<Scope> scopes;  ///< The first is the top level.
};

}  // namespace vorna
