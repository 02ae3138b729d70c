/// Plot settings files (.plt). One holds a section per kind of plot, so that it serves all the
/// analyses of a circuit.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "waveform/viewer/model/pane_settings.h"

namespace vorna {

inline constexpr std::string_view kPlotSettingsExtension = ".plt";

/// The section of one plot.
std::string FormatPlotSettings(const PlotSettings& settings, std::string_view plotName);

/// Finds the plot's section in the text of a file. Throws `WaveformError` if there is none, or if
/// it is malformed or holds a number out of range.
PlotSettings ReadPlotSettings(std::string_view text, std::string_view plotName);

/// Writes the plot's section, followed by the other sections that the file had. Throws `FileError`
/// and then leaves the file as it was.
void SavePlotSettings(const std::filesystem::path& path, const PlotSettings& settings,
                      std::string_view plotName);

/// Throws `FileError` if the file cannot be read, and `WaveformError` with a whole message for the
/// user if it cannot be used.
PlotSettings LoadPlotSettings(const std::filesystem::path& path, std::string_view plotName);

std::filesystem::path DefaultPlotSettingsPath(const std::filesystem::path& dataFile);

}  // namespace vorna
