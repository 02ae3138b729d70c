/// In the project modes an attribute may refer to other attributes (#3, #[Width]) and to global
/// constants ($1, $[VDD]), pick a field of either (#[Value]\2) and hold arithmetic in parentheses.
/// This turns such values into derived texts.
#pragma once

#include <string>
#include <string_view>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// A reference that leads back to itself, or whose expansion runs away, is left as written.
std::string ExpandAttributeReferences(std::string_view text, const SymbolInstance& instance,
                                      const ModelContext& context);

/// Expands the references, computes the groups and turns square brackets into parentheses.
std::string EvaluateAttributeText(std::string_view text, const SymbolInstance& instance,
                                  const ModelContext& context);

/// Clears the instance's derived texts and, in the project modes, makes them anew.
void ComputeDerivedAttributes(SymbolInstance& instance, const ModelContext& context);

/// "(a*{b})" becomes "{a*{b}}": a text that is one group and holds a brace. Others stay.
std::string ParenToBraceExpression(std::string_view text);

/// Field `k`, counted from 1, of a text whose fields are separated by any of " ,/:;=".
std::string_view AttributeField(std::string_view text, int k);

}  // namespace vorna
