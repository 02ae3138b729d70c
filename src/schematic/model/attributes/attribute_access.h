/// Reading, writing and placing the attributes of symbols and instances. An instance inherits
/// from its symbol whatever it does not carry itself. Views stay valid until the owner changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/records/sheet.h"

namespace vorna {

struct ProfileSettings;

// Symbols.

const Attribute* FindSymbolAttribute(const SymbolDef& symbol, AttributeId id);
/// Empty when the symbol has no such value.
std::string_view SymbolAttributeText(const SymbolDef& symbol, AttributeId id);
std::string_view SymbolPrefix(const SymbolDef& symbol);
/// Stores the text trimmed; a new entry is not placed.
void SetSymbolAttribute(SymbolDef& symbol, AttributeId id, std::string_view text);

const AttributeWindow* FindSymbolAttributeWindow(const SymbolDef& symbol, AttributeId id);
void SetSymbolAttributeWindow(SymbolDef& symbol, AttributeId id, AttributeWindow window);
void SetSymbolWindowByNumber(SymbolDef& symbol, int windowNumber, AttributeWindow window);
bool IsSymbolAttributeVisible(const SymbolDef& symbol, AttributeId id);
bool SymbolWindowMatches(const SymbolDef& symbol, const AttributeWindow& window, AttributeId id);

// An instance's own attributes.

const Attribute* FindInstanceAttribute(const SymbolInstance& instance, AttributeId id);
Attribute* FindInstanceAttribute(SymbolInstance& instance, AttributeId id);
/// The instance's own value; empty when it has none.
std::string_view InstanceAttributeText(const SymbolInstance& instance, AttributeId id);
std::string_view InstanceName(const SymbolInstance& instance);
/// The text in the attribute's window: the derived text, else the value.
std::string_view InstanceAttributeShownText(const SymbolInstance& instance, AttributeId id);

/// Stores the text trimmed; a new entry is not placed.
void SetInstanceAttribute(SymbolInstance& instance, AttributeId id, std::string_view text);
void SetInstanceName(SymbolInstance& instance, std::string_view name);
/// Forgets the texts, so that the symbol's value holds again; the window stays.
void ClearInstanceAttribute(SymbolInstance& instance, AttributeId id);
void SetInstanceDerivedText(SymbolInstance& instance, AttributeId id, std::string text);
void ClearDerivedTexts(SymbolInstance& instance);

AttributeWindow& SetInstanceAttributeWindow(SymbolInstance& instance, AttributeId id,
                                            AttributeWindow window);
void SetInstanceWindowByNumber(SymbolInstance& instance, int windowNumber, AttributeWindow window);
bool IsInstanceAttributeVisible(const SymbolInstance& instance, AttributeId id);

// An instance together with its symbol.

/// Gives the instance each attribute of its symbol that it lacks, with value and window.
void InheritSymbolAttributes(SymbolInstance& instance);

std::string_view InstancePrefix(const SymbolInstance& instance);
/// The value as typed: the instance's own, even an empty one, else the symbol's.
std::optional<std::string_view> InheritedAttributeValue(const SymbolInstance& instance,
                                                        AttributeId id);
/// The same, except that a derived text goes first.
std::optional<std::string_view> EffectiveAttributeRaw(const SymbolInstance& instance,
                                                      AttributeId id);
/// The text for netlists: V(net) references follow merged nets, the micro sign follows the
/// settings, and blanks are tidied.
std::string EffectiveAttributeText(const SymbolInstance& instance, AttributeId id,
                                   const ProfileSettings& settings);

const AttributeWindow* FindAttributeWindow(const SymbolInstance& instance, AttributeId id);
/// The justification of the symbol's window, or Left when that gives the text no place.
Justification SymbolWindowJustification(const SymbolInstance& instance, AttributeId id);
/// Puts the windows back where the symbol has them; only for symbols of type Component.
void ResetInstanceWindows(SymbolInstance& instance);

/// False for a text that is empty or begins with "*", ";" or "(*".
bool IsNonCommentText(std::string_view text);
/// Trims the text and reduces each run of spaces to one.
std::string CollapseDoubleBlanks(std::string_view text);

}  // namespace vorna
