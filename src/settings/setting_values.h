/// The text forms that values have in the settings file. Reading never fails: text that makes no
/// sense gives zero, false or the like.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/profile_settings.h"

namespace vorna::setting_values {

void Read(std::string_view text, bool& value);
void Read(std::string_view text, int& value);
void Read(std::string_view text, std::int64_t& value);
void Read(std::string_view text, double& value);
void Read(std::string_view text, std::string& value);
void Read(std::string_view text, std::filesystem::path& value);
void Read(std::string_view text, Solver& value);
void Read(std::string_view text, AutoDelete& value);
void Read(std::string_view text, WaveformFont& value);
void Read(std::string_view text, IntegrationMethod& value);
void Read(std::string_view text, WindowRectangle& value);
void Read(std::string_view text, Rgb& value);
void Read(std::string_view text, Shortcut& value);

std::string Text(bool value);
std::string Text(int value);
std::string Text(std::int64_t value);
std::string Text(double value);
std::string Text(const std::string& value);
std::string Text(const std::filesystem::path& value);
std::string Text(IntegrationMethod value);
std::string Text(const WindowRectangle& value);
std::string Text(Rgb value);
std::string Text(Shortcut value);

/// Other enumerations are stored as their number.
template <class Enum>
requires std::is_enum_v<Enum> std::string Text(Enum value) {
    return Text(static_cast<int>(value));
}

}  // namespace vorna::setting_values
