/// One component as the writers of its line see it.
#pragma once

#include <string>

#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/netlist/netlist_draft.h"

namespace vorna {

inline constexpr char kBlockLetter = '\0';

struct Element {
    NetlistDraft& draft;
    const SymbolInstance& instance;
    const SymbolDef& symbol;
    char letter;
    std::string name;  ///< Of an array, the name of the whole.

    std::string Text(AttributeId id) const {
        return EffectiveAttributeText(instance, id, draft.Context().settings);
    }

    /// True for an X component that a project mode defines by a file of the project.
    bool IsProjectSubcircuit() const;
};

/// The words after an element's nodes, each with a blank before it.
class ParameterText {
public:
    explicit ParameterText(const Element& element) : element_(element) {}

    /// Writes `format`, a printf format of strings only, for `value` and then the `others`; nothing
    /// when the value is empty or a comment.
    void Add(std::string_view format, std::string_view value,
             std::initializer_list<std::string_view> others = {});

    /// Writes each attribute as it is, unless it is empty or a comment.
    void AddAttributes(std::initializer_list<AttributeId> ids);

    const std::string& Text() const { return text_; }

private:
    const Element& element_;
    std::string text_;
};

/// The factor by which a project scales its devices, and what it then takes off their lengths.
struct Shrink {
    std::string factor;
    std::string resize;
};

/// Nothing when no shrink applies.
std::optional<Shrink> ShrinkOf(const NetlistDraft& draft);

bool HasBraces(std::string_view text);

}  // namespace vorna
