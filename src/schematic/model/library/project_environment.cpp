/*
 * Answers questions about a project's global constants and nets by scanning its lists in order, so
 * the first match wins. `FlagGlyphLetter` builds on `GlobalNetKind` to decide whether a flag gets
 * a glyph.
 */
#include "schematic/model/library/project_environment.h"

#include "base/text.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

std::optional<std::string_view> ProjectEnvironment::GlobalConstantById(int number) const {
    for (const GlobalConstant& constant : globalConstants) {
        if (constant.number == number) return constant.text;
    }
    return std::nullopt;
}

std::optional<std::string_view> ProjectEnvironment::GlobalConstantByName(
    std::string_view name) const {
    for (const GlobalConstant& constant : globalConstants) {
        if (EqualsNoCase(constant.name, name)) return constant.text;
    }
    return std::nullopt;
}

char ProjectEnvironment::GlobalNetKind(std::string_view netName) const {
    // A name with this prefix is global without being listed and gets a blank as its kind; '\0'
    // means that the net is not global.
    if (HasPrefixNoCase("$G_", netName)) return ' ';
    for (const GlobalNet& net : globalNets) {
        if (EqualsNoCase(net.name, netName)) return net.kind;
    }
    return '\0';
}

char ProjectEnvironment::FlagGlyphLetter(const NetFlag& flag) const {
    std::string_view suitable;
    // Each letter suits one direction only. Flags with another mask, or with several directions,
    // keep the empty set and get '\0', as do the kinds blank and '\0'.
    if (flag.directionMask == kDirectionUp) suitable = "abcdefghklop";
    if (flag.directionMask == kDirectionDown) suitable = "ijmnqr";
    const char kind = GlobalNetKind(flag.name);
    return suitable.find(kind) == kNotFound ? '\0' : kind;
}

std::string ProjectEnvironment::FormatGlobalNetList() const {
    std::vector<std::string> names;
    for (const GlobalNet& net : globalNets) {
        // A project file's word "gnd" reads as the net "nd" of kind g.
        if (!EqualsNoCase(net.kind + net.name, "GND")) names.push_back(net.name);
    }
    return Join(names, " ");
}

}  // namespace vorna
