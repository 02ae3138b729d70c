/*
 * Looks up and changes attribute entries, which symbols and instances each keep in a vector
 * searched by id. An entry may lack a value, and this differs from an empty value: only a missing
 * one lets the symbol's value through. Reads of an instance go from its derived text to its own
 * value and then to the symbol, and each function stops at its own point on that path. Writes go
 * through one helper that appends a missing entry, which may move the others, so pointers,
 * references and views taken earlier must not be used after a write.
 */
#include "schematic/model/attributes/attribute_access.h"

#include "base/text.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/nets/net_names.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

// Takes const and mutable vectors alike, and the pointer it returns is const when the vector is.
// With duplicate ids the first entry counts.
auto* Find(auto& attributes, AttributeId id) {
    const auto found = std::ranges::find(attributes, id, &Attribute::id);
    return found == attributes.end() ? nullptr : &*found;
}

// Appending may reallocate the vector, which invalidates pointers and references to its other
// entries.
Attribute& FindOrAppend(std::vector<Attribute>& attributes, AttributeId id) {
    Attribute* attribute = Find(attributes, id);
    return attribute ? *attribute : attributes.emplace_back(Attribute{id});
}

/// The entry that the instance's symbol has for the id.
const Attribute* FindDefault(const SymbolInstance& instance, AttributeId id) {
    return instance.symbol ? Find(instance.symbol->attributes, id) : nullptr;
}

// Treats a missing entry and an entry without a value alike, but passes an empty string on as a
// value. The inheritance rules below rest on this difference.
std::optional<std::string_view> ValueOf(const Attribute* attribute) {
    if (!attribute || !attribute->value) return std::nullopt;
    return *attribute->value;
}

void SetValue(std::vector<Attribute>& attributes, AttributeId id, std::string_view text) {
    // Copied first, since the text may be a view of an entry that appending moves.
    std::string value(TrimBlanks(text));
    Attribute& attribute = FindOrAppend(attributes, id);
    attribute.value = std::move(value);
    // A derived text goes before the value when read, so an old one would hide the text just set.
    attribute.derivedText.reset();
}

}  // namespace

const Attribute* FindSymbolAttribute(const SymbolDef& symbol, AttributeId id) {
    return Find(symbol.attributes, id);
}

std::string_view SymbolAttributeText(const SymbolDef& symbol, AttributeId id) {
    return ValueOf(Find(symbol.attributes, id)).value_or("");
}

std::string_view SymbolPrefix(const SymbolDef& symbol) {
    return SymbolAttributeText(symbol, AttributeId::Prefix);
}

void SetSymbolAttribute(SymbolDef& symbol, AttributeId id, std::string_view text) {
    SetValue(symbol.attributes, id, text);
}

const AttributeWindow* FindSymbolAttributeWindow(const SymbolDef& symbol, AttributeId id) {
    const Attribute* attribute = Find(symbol.attributes, id);
    return attribute ? &attribute->window : nullptr;
}

void SetSymbolAttributeWindow(SymbolDef& symbol, AttributeId id, AttributeWindow window) {
    FindOrAppend(symbol.attributes, id).window = window;
}

// The number is a window number, not an id: 8 stands for id 35, for example. Numbers that the
// attribute table does not know are ignored.
void SetSymbolWindowByNumber(SymbolDef& symbol, int windowNumber, AttributeWindow window) {
    if (const auto id = AttributeIdFromWindow(windowNumber)) {
        SetSymbolAttributeWindow(symbol, *id, window);
    }
}

bool IsSymbolAttributeVisible(const SymbolDef& symbol, AttributeId id) {
    const AttributeWindow* window = FindSymbolAttributeWindow(symbol, id);
    return window && window->IsVisible();
}

// Compares place and justification only; windows that differ in anything else still match. A
// symbol without the entry never matches.
bool SymbolWindowMatches(const SymbolDef& symbol, const AttributeWindow& window, AttributeId id) {
    const AttributeWindow* own = FindSymbolAttributeWindow(symbol, id);
    return own && own->position == window.position && own->justification == window.justification;
}

const Attribute* FindInstanceAttribute(const SymbolInstance& instance, AttributeId id) {
    return Find(instance.attributes, id);
}

Attribute* FindInstanceAttribute(SymbolInstance& instance, AttributeId id) {
    return Find(instance.attributes, id);
}

std::string_view InstanceAttributeText(const SymbolInstance& instance, AttributeId id) {
    return ValueOf(Find(instance.attributes, id)).value_or("");
}

std::string_view InstanceName(const SymbolInstance& instance) {
    return InstanceAttributeText(instance, AttributeId::InstName);
}

// An empty derived text falls back to the value here, while EffectiveAttributeRaw returns it as it
// is. With the value "1K" and an empty derived text, this gives "1K" and the other gives "".
std::string_view InstanceAttributeShownText(const SymbolInstance& instance, AttributeId id) {
    const Attribute* attribute = Find(instance.attributes, id);
    if (attribute && attribute->derivedText && !attribute->derivedText->empty()) {
        return *attribute->derivedText;
    }
    return ValueOf(attribute).value_or("");
}

// Setting an empty or blank text stores an empty value, which still hides the symbol's.
// ClearInstanceAttribute is the way back to inheriting.
void SetInstanceAttribute(SymbolInstance& instance, AttributeId id, std::string_view text) {
    SetValue(instance.attributes, id, text);
}

void SetInstanceName(SymbolInstance& instance, std::string_view name) {
    SetInstanceAttribute(instance, AttributeId::InstName, name);
}

void ClearInstanceAttribute(SymbolInstance& instance, AttributeId id) {
    for (Attribute& attribute : instance.attributes) {
        // The entry is rebuilt in place with only its id and window. It is not erased, because its
        // window would be lost with it.
        if (attribute.id == id) attribute = {.id = id, .window = attribute.window};
    }
}

void SetInstanceDerivedText(SymbolInstance& instance, AttributeId id, std::string text) {
    if (!Find(instance.attributes, id)) {
        // An own entry hides the symbol's window, so a new one must start with a copy of it, or
        // the text would lose its place. The entry gets no value, so the symbol's value still
        // holds.
        const AttributeWindow* window = FindAttributeWindow(instance, id);
        SetInstanceAttributeWindow(instance, id, window ? *window : kHiddenWindow);
    }
    // Looked up again because the entry may have just been appended; after the block above it
    // always exists.
    Find(instance.attributes, id)->derivedText = std::move(text);
}

// Entries that were made only to hold a derived text stay, with their windows.
void ClearDerivedTexts(SymbolInstance& instance) {
    for (Attribute& attribute : instance.attributes) attribute.derivedText.reset();
}

// The reference returned is valid only until the next entry is appended.
AttributeWindow& SetInstanceAttributeWindow(SymbolInstance& instance, AttributeId id,
                                            AttributeWindow window) {
    return FindOrAppend(instance.attributes, id).window = window;
}

void SetInstanceWindowByNumber(SymbolInstance& instance, int windowNumber, AttributeWindow window) {
    if (const auto id = AttributeIdFromWindow(windowNumber)) {
        SetInstanceAttributeWindow(instance, *id, window);
    }
}

// Asks the instance's own entry only; a window that the symbol alone has counts as not visible.
// FindAttributeWindow is the lookup that includes the symbol.
bool IsInstanceAttributeVisible(const SymbolInstance& instance, AttributeId id) {
    const Attribute* attribute = Find(instance.attributes, id);
    return attribute && attribute->window.IsVisible();
}

void InheritSymbolAttributes(SymbolInstance& instance) {
    if (!instance.symbol) return;
    for (const Attribute& inherited : instance.symbol->attributes) {
        // Looked up afresh in each round, since the append below may move the instance's entries.
        Attribute* own = Find(instance.attributes, inherited.id);
        if (!own) {
            instance.attributes.push_back(inherited);
        } else if (!own->value) {
            // Only the value is filled in; the instance keeps its own window. An own empty value
            // counts as present and is not replaced.
            own->value = inherited.value;
        }
    }
}

// An empty own prefix gives way to the symbol's, whereas InheritedAttributeValue would let the
// empty one win.
std::string_view InstancePrefix(const SymbolInstance& instance) {
    const std::string_view own = InstanceAttributeText(instance, AttributeId::Prefix);
    return own.empty() && instance.symbol ? SymbolPrefix(*instance.symbol) : own;
}

std::optional<std::string_view> InheritedAttributeValue(const SymbolInstance& instance,
                                                        AttributeId id) {
    const std::optional<std::string_view> own = ValueOf(Find(instance.attributes, id));
    return own ? own : ValueOf(FindDefault(instance, id));
}

std::optional<std::string_view> EffectiveAttributeRaw(const SymbolInstance& instance,
                                                      AttributeId id) {
    const Attribute* own = Find(instance.attributes, id);
    if (own && own->derivedText) return *own->derivedText;
    return InheritedAttributeValue(instance, id);
}

std::string EffectiveAttributeText(const SymbolInstance& instance, AttributeId id,
                                   const ProfileSettings& settings) {
    // The view points into the instance or its symbol, so neither may change until the renaming
    // has made its own string.
    const std::string_view raw = EffectiveAttributeRaw(instance, id).value_or("");
    const std::string renamed = RenameVoltageReferences(raw, instance.netRenames);
    return CollapseDoubleBlanks(StripGreekMu(renamed, settings));
}

// The own entry decides as soon as there is one, even if its window is hidden.
const AttributeWindow* FindAttributeWindow(const SymbolInstance& instance, AttributeId id) {
    const Attribute* attribute = Find(instance.attributes, id);
    if (!attribute) attribute = FindDefault(instance, id);
    return attribute ? &attribute->window : nullptr;
}

Justification SymbolWindowJustification(const SymbolInstance& instance, AttributeId id) {
    const Attribute* attribute = FindDefault(instance, id);
    const bool placed = attribute && IsPlaced(attribute->window.justification);
    return placed ? attribute->window.justification : Justification::Left;
}

void ResetInstanceWindows(SymbolInstance& instance) {
    if (!instance.symbol || instance.symbol->type != SymbolType::Component) return;
    for (Attribute& own : instance.attributes) {
        // Entries that the symbol lacks have nothing to go back to and keep their windows.
        if (const Attribute* original = FindDefault(instance, own.id))
            own.window = original->window;
    }
}

// The text is not trimmed first, so one that begins with a blank before the "*" counts as no
// comment.
bool IsNonCommentText(std::string_view text) {
    return !text.empty() && !text.starts_with('*') && !text.starts_with(';') &&
           !text.starts_with("(*");
}

std::string CollapseDoubleBlanks(std::string_view text) {
    std::string collapsed;
    for (const char c : TrimBlanks(text)) {
        // A space is dropped when the output already ends with one, so "a   b" becomes "a b".
        // Other blanks inside the text, such as tabs, are kept.
        if (c != ' ' || !collapsed.ends_with(' ')) collapsed += c;
    }
    return collapsed;
}

}  // namespace vorna
