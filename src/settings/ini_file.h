/// The text of an ini file as sections of keys and values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorna {

/// Section and key names ignore case. Comments and the order of the lines survive a round trip.
class IniFile {
public:
    static IniFile Parse(std::string_view text);
    std::string Text() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    /// A value with a line break cannot be stored; it removes the key.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void Remove(std::string_view section, std::string_view key);

private:
    /// A line without a key is a comment, which `value` holds whole.
    struct Line {
        std::string key;
        std::string value;
    };

    /// Lines before the first header are in a section without a name.
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    Section& FindOrAddSection(std::string_view name);

    std::vector<Section> sections_;
};

}  // namespace vorna
