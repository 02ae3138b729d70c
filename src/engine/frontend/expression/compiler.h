/// Gives a syntax tree its meaning in a scope: parameters become numbers, user functions are
/// inlined, and node and device names become those of the flat deck.
#pragma once

#include <string_view>

#include "base/expression/syntax_tree.h"
#include "engine/frontend/expression/behavioral_expression.h"

namespace vorna {

class Scope;

/// The value of an expression of parameters. Throws ExpressionError.
double EvaluateConstant(const SyntaxNode& tree, const Scope& scope);

/// `ownQuantity` ("x" or "s") hides a parameter of that name. Throws ExpressionError.
BehavioralExpression CompileExpression(const SyntaxNode& tree, const Scope& scope,
                                       std::string_view ownQuantity = {});

}  // namespace vorna
