#include "settings/ini_file.h"

#include <algorithm>

#include "base/text.h"

namespace vorna {
namespace {

auto HasName(std::string_view name) {
    return [name](const auto& section) { return EqualsNoCase(section.name, name); };
}

auto HasKey(std::string_view key) {
    return [key](const auto& line) { return EqualsNoCase(line.key, key); };
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
    IniFile file;
    Section* section = &file.FindOrAddSection("");
    for (const std::string_view rawLine : SplitLines(text)) {
        const std::string_view line = TrimBlanks(rawLine);
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        if (line.front() == '[') {
            section = &file.FindOrAddSection(TrimBlanks(line.substr(1, line.rfind(']') - 1)));
        } else if (line.front() == ';' || equals == 0 || equals == std::string_view::npos) {
            section->lines.push_back({"", std::string(line)});
        } else {
            section->lines.push_back({std::string(TrimBlanks(line.substr(0, equals))),
                                      std::string(TrimBlanks(line.substr(equals + 1)))});
        }
    }
    return file;
}

std::string IniFile::Text() const {
    std::string text;
    for (const Section& section : sections_) {
        if (section.lines.empty()) continue;
        if (!text.empty()) text += '\n';
        if (!section.name.empty()) text += '[' + section.name + "]\n";
        for (const Line& line : section.lines) {
            if (!line.key.empty()) text += line.key + '=';
            text += line.value + '\n';
        }
    }
    return text;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    const auto found = std::ranges::find_if(sections_, HasName(section));
    if (found == sections_.end()) return std::nullopt;
    const auto line = std::ranges::find_if(found->lines, HasKey(key));
    if (line == found->lines.end()) return std::nullopt;
    return line->value;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) return Remove(section, key);
    std::vector<Line>& lines = FindOrAddSection(section).lines;
    if (const auto line = std::ranges::find_if(lines, HasKey(key)); line != lines.end()) {
        line->value = value;
    } else {
        lines.push_back({std::string(key), std::string(value)});
    }
}

void IniFile::Remove(std::string_view section, std::string_view key) {
    std::erase_if(FindOrAddSection(section).lines, HasKey(key));
}

IniFile::Section& IniFile::FindOrAddSection(std::string_view name) {
    const auto found = std::ranges::find_if(sections_, HasName(name));
    if (found != sections_.end()) return *found;
    return sections_.emplace_back(Section{std::string(name), {}});
}

}  // namespace vorna
