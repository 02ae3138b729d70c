#include "settings/setting_values.h"

#include <fmt/printf.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "base/text.h"

namespace vorna::setting_values {
namespace {

/// In the order of `IntegrationMethod`.
constexpr std::string_view kMethodNames[] = {"trap", "modtrap", "Gear"};

template <class Number>
Number LeadingNumber(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return std::isfinite(number) ? number : 0;
}

/// A number beyond the enumeration gives its first value.
template <class Enum>
Enum NumberedValue(std::string_view text, Enum last) {
    const int number = LeadingNumber<int>(text);
    return static_cast<Enum>(number >= 0 && number <= static_cast<int>(last) ? number : 0);
}

}  // namespace

void Read(std::string_view text, bool& value) {
    value = text == "true";
}

void Read(std::string_view text, int& value) {
    value = LeadingNumber<int>(text);
}

void Read(std::string_view text, std::int64_t& value) {
    value = LeadingNumber<std::int64_t>(text);
}

void Read(std::string_view text, double& value) {
    value = LeadingNumber<double>(text);
}

void Read(std::string_view text, std::string& value) {
    value = text;
}

void Read(std::string_view text, std::filesystem::path& value) {
    value = text;
}

void Read(std::string_view text, Solver& value) {
    value = NumberedValue(text, Solver::Alternate);
}

void Read(std::string_view text, AutoDelete& value) {
    value = NumberedValue(text, AutoDelete::Yes);
}

void Read(std::string_view text, WaveformFont& value) {
    value = NumberedValue(text, WaveformFont::Arial);
}

void Read(std::string_view text, IntegrationMethod& value) {
    for (std::size_t index = 0; index < std::size(kMethodNames); ++index) {
        if (EqualsNoCase(text, kMethodNames[index])) value = static_cast<IntegrationMethod>(index);
    }
}

void Read(std::string_view text, WindowRectangle& value) {
    std::istringstream numbers{std::string(text)};
    if (!(numbers >> value.left >> value.right >> value.top >> value.bottom)) value = {};
}

void Read(std::string_view text, Rgb& value) {
    value = Rgb::FromStored(static_cast<std::uint32_t>(LeadingNumber<int>(text)));
}

void Read(std::string_view text, Shortcut& value) {
    value = ParseShortcutText(text);
}

std::string Text(bool value) {
    return value ? "true" : "false";
}

std::string Text(int value) {
    return std::to_string(value);
}

std::string Text(std::int64_t value) {
    return std::to_string(value);
}

std::string Text(double value) {
    return fmt::sprintf("%g", value);
}

std::string Text(const std::string& value) {
    return value;
}

std::string Text(const std::filesystem::path& value) {
    return value.string();
}

std::string Text(IntegrationMethod value) {
    return std::string(kMethodNames[static_cast<std::size_t>(value)]);
}

std::string Text(const WindowRectangle& value) {
    return fmt::sprintf("%d %d %d %d", value.left, value.right, value.top, value.bottom);
}

std::string Text(Rgb value) {
    return std::to_string(value.Stored());
}

std::string Text(Shortcut value) {
    return ShortcutText(value);
}

}  // namespace vorna::setting_values
