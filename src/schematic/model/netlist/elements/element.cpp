/*
 * Holds what the writers of element lines share: the test for a project's own subcircuits, the
 * text builder for the words after the nodes, and the shrink settings. ParameterText only ever
 * appends, so words appear in the order of the calls.
 */
#include "schematic/model/netlist/elements/element.h"

#include "base/number_parse.h"
#include "base/text.h"
#include "schematic/model/library/symbol_table.h"

namespace vorna {

bool Element::IsProjectSubcircuit() const {
    const ModelContext& context = draft.Context();
    if (letter != 'X' || !context.InProjectMode()) return false;
    // LVS takes every X component in a project mode; otherwise a symbol under the library that has
    // a description is left out.
    return draft.isLvs || Text(AttributeId::Description).empty() ||
           !context.symbols.IsUnderLibrary(symbol.path);
}

void ParameterText::Add(std::string_view format, std::string_view value,
                        std::initializer_list<std::string_view> others) {
    constexpr std::string_view kSlot = "%s";
    // Only the first value decides. The others are written even when empty.
    if (!IsNonCommentText(value)) return;
    // Each argument uses up one slot, so the format needs exactly as many as there are arguments.
    // "w=%s*%s" with 2u and 0.9 gives " w=2u*0.9". A "%s" inside an argument stays as it is, since
    // only the format is searched.
    const auto fillSlot = [&](std::string_view argument) {
        const std::size_t slot = format.find(kSlot);
        text_.append(format.substr(0, slot)).append(argument);
        format.remove_prefix(slot + kSlot.size());
    };
    text_ += ' ';
    fillSlot(value);
    for (const std::string_view other : others) fillSlot(other);
    text_ += format;
}

void ParameterText::AddAttributes(std::initializer_list<AttributeId> ids) {
    for (const AttributeId id : ids) Add("%s", element_.Text(id));
}

std::optional<Shrink> ShrinkOf(const NetlistDraft& draft) {
    const ModelContext& context = draft.Context();
    const bool isAllowed = context.settings.netlist.allowShrink && !draft.projectOptions.noShrink;
    if (!context.InProjectMode() || !isAllowed) return std::nullopt;
    const std::string_view factor = context.project.GlobalConstantByName("shrink").value_or("");
    // A factor that reads as zero means no shrink. The number serves this test alone; the result
    // carries the original text.
    if (LeadingDouble(factor) == 0) return std::nullopt;
    const std::string_view resize = context.project.GlobalConstantByName("resize").value_or("0");
    return Shrink{std::string(factor), std::string(resize)};
}

bool HasBraces(std::string_view text) {
    return text.find_first_of("{}") != kNotFound;
}

}  // namespace vorna
