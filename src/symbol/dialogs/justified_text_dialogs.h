/// The small dialogs that edit one text together with its justification. Each returns the text
/// trimmed, or nothing after Cancel. "(not visible)" comes back as `Justification::Invisible`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/records/justification.h"

namespace vorna {

struct JustifiedText {
    std::string text;
    Justification justification = Justification::Left;

    friend bool operator==(const JustifiedText&, const JustifiedText&) = default;
};

struct AttributeEditRequest {
    std::string title;
    JustifiedText window;
    bool isInstanceName = false;  ///< The text is checked as the name of a component.
};

/// One attribute window of a placed component.
std::optional<JustifiedText> RunAttributeEditDialog(const AttributeEditRequest& request);

struct SymbolAttributeRequest {
    std::string attributeName;
    JustifiedText window;
    bool isValueEditable = true;
};

/// One attribute window of a symbol.
std::optional<JustifiedText> RunSymbolAttributeDialog(const SymbolAttributeRequest& request);

/// A free text on a symbol, which cannot be hidden.
std::optional<JustifiedText> RunSymbolTextDialog(JustifiedText text);

struct SchematicTextFields {
    std::string text = {};  ///< Lines are separated by CR LF, as on a sheet.
    Justification justification = Justification::Left;
    bool isComment = false;  ///< Otherwise a SPICE directive.

    friend bool operator==(const SchematicTextFields&, const SchematicTextFields&) = default;
};

/// A comment or directive on a schematic. An empty line comes back holding one blank.
std::optional<SchematicTextFields> RunSchematicTextDialog(SchematicTextFields fields);

}  // namespace vorna
