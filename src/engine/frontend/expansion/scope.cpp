/*
 * Translates the names on a block's cards into the deck's names and values for one particular
 * call. Two chains lead outwards: Enclosing follows the nesting of the text, while parameters and
 * functions are sought along the callers. Parameter values are computed on demand and kept in
 * `values_`, which also exposes definitions that depend on themselves. Because results are kept,
 * SetParameter must come before anything that depends on the parameter is evaluated. A scope holds
 * references to its context, block and caller, which must outlive it and stay in place.
 */
#include "engine/frontend/expansion/scope.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "base/text.h"
#include "engine/frontend/expression/compiler.h"
#include "engine/frontend/expression/program_builder.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/names.h"

namespace vorna {

Scope::Scope(const DeckContext& context)
    : context_(context), block_(context.definition->TopLevel()) {}

Scope::Scope(const Block& block, const Scope& caller, const std::string& callName,
             std::vector<std::string> portNodes, std::vector<ParameterDefinition> arguments)
    : context_(caller.context_),
      block_(block),
      caller_(&caller),
      prefix_(callName + ":"),
      portNodes_(std::move(portNodes)),
      arguments_(std::move(arguments)) {}

const Scope* Scope::Enclosing() const {
    // If two top-level subcircuits A and B exist and A calls B, the walk from B passes over A and
    // ends at the top level.
    const Scope* scope = caller_;
    while (scope && &scope->block_ != block_.enclosing) scope = scope->caller_;
    return scope;
}

std::optional<std::size_t> Scope::PortOf(const std::string& node) const {
    if (!caller_ || node == kGroundNode) return std::nullopt;
    const auto port = block_.portIndex.find(node);
    if (port == block_.portIndex.end()) return std::nullopt;
    return port->second;
}

std::string Scope::NodeName(const std::string& node) const {
    // Ports come first, so a port that is called "gnd" gets the caller's node rather than ground.
    if (const std::optional<std::size_t> port = PortOf(node)) return portNodes_[*port];
    if (node == kGroundNode || node == "gnd") return std::string(kGroundNode);
    if (!caller_ || node.starts_with("$g_") || context_.definition->globalNodes.contains(node)) {
        return node;
    }
    // In the call "u1" the local node "a" becomes "u1:a".
    return prefix_ + node;
}

/// Takes the levels off the front of a path and returns them as a prefix of the deck's names.
std::string Scope::ResolveLevels(std::string_view& path) const {
    std::string resolved = prefix_;
    for (std::size_t colon; (colon = path.find(':')) != kNotFound; path.remove_prefix(colon + 1)) {
        const std::string asWritten = resolved + ToLower(path.substr(0, colon));
        const std::string withoutX = resolved + CallLevelName(path.substr(0, colon));
        const auto& calls = context_.callNames;
        // The spelling as written has priority. The other form is used only if it alone names a
        // call; if neither does, the written text stands.
        resolved = (!calls.contains(asWritten) && calls.contains(withoutX) ? withoutX : asWritten);
        resolved += ':';
    }
    return resolved;
}

std::string Scope::ReferencedNodeName(std::string_view written) const {
    const std::string node = ToLower(written);
    // A port's own name may contain a colon, so the whole name is tried as a port before it is
    // split as a path.
    if (written.find(':') == kNotFound || PortOf(node)) return NodeName(node);
    // ResolveLevels cuts the levels off `written`, so it needs a statement of its own: within one
    // sum the order of the two operands would be unspecified.
    const std::string levels = ResolveLevels(written);
    return levels + ToLower(written);
}

std::string Scope::InstanceName(std::string_view written) const {
    const std::string levels = ResolveLevels(written);
    return levels + CanonicalElementName(written);
}

const ParameterDefinition* Scope::FindArgument(const std::string& name) const {
    // If a call gives an argument twice, the last one counts: "r=1 r=2" yields 2.
    const auto lastFirst = std::views::reverse(arguments_);
    const auto found = std::ranges::find(lastFirst, name, &ParameterDefinition::name);
    return found == lastFirst.end() ? nullptr : &*found;
}

std::optional<double> Scope::Parameter(const std::string& name) const {
    // This comes before any definition, which is how a value from SetParameter prevails.
    if (const auto known = values_.find(name); known != values_.end()) {
        if (known->second) return known->second;
        // In "r={2*r}" the r on the right is the caller's, if it has one.
        if (const auto outer = caller_ ? caller_->Parameter(name) : std::nullopt) return outer;
        throw ExpressionError(fmt::format("The parameter \"{}\" depends on itself", name));
    }
    if (const ParameterDefinition* argument = FindArgument(name)) {
        // The argument's expression is written in the caller's terms, but its value is kept here.
        // Only scopes with a caller have arguments, so the pointer isn't null.
        return Evaluate(*argument, *caller_);
    }
    if (const auto own = block_.parameterIndex.find(name); own != block_.parameterIndex.end()) {
        return Evaluate(block_.parameters[own->second], *this);
    }
    return caller_ ? caller_->Parameter(name) : std::nullopt;
}

double Scope::Evaluate(const ParameterDefinition& parameter, const Scope& home) const {
    // The new entry is empty, which marks the parameter as being computed. The reference survives
    // nested evaluations that add entries, as std::unordered_map doesn't move its elements. If a
    // block defines r={2*r} and its caller's r is 5, the inner lookup meets the mark, takes the 5
    // and this stores 10.
    std::optional<double>& value = values_[parameter.name];
    try {
        value = EvaluateConstant(parameter.value, home);
        return *value;
    } catch (const ExpressionError& error) {
        // A mark left behind would make the next lookup report a parameter that depends on itself.
        values_.erase(parameter.name);
        parameter.card->Fail(error.what());
    } catch (const EngineError&) {
        values_.erase(parameter.name);
        throw;
    }
}

std::pair<const FunctionDefinition*, const Scope*> Scope::FindFunction(
    const std::string& name) const {
    // The scope is returned too, because it is the one that defines the function, not necessarily
    // the one that calls it.
    for (const Scope* scope = this; scope; scope = scope->caller_) {
        const auto found = scope->block_.functions.find(name);
        if (found != scope->block_.functions.end()) return {&found->second, scope};
    }
    return {};
}

}  // namespace vorna
