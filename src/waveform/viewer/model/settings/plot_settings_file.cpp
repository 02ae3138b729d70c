/*
 * Keeps the settings of several plots in one text file, each in a section with a bracketed name
 * and nested braces. Loading looks for the header of the section, then follows the depth of the
 * braces to tell window keys from pane keys, and hands the latter to `ReadPaneKey`. Saving formats
 * one section anew and copies the others from the old text. Errors in the content leave as
 * `WaveformError`, to which `LoadPlotSettings` adds the path.
 */
#include "waveform/viewer/model/settings/plot_settings_file.h"

#include <fmt/printf.h>

#include "base/file.h"
#include "base/line_reader.h"
#include "base/number_parse.h"
#include "base/path.h"
#include "base/text.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/model/settings/pane_keys.h"

namespace vorna {
namespace {

constexpr int kMostPanes = 1000;

[[noreturn]] void RefuseSyntax() {
    throw WaveformError("Plot setup file syntax Error");
}

std::string SectionHeader(std::string_view plotName) {
    return fmt::sprintf("[%s]", plotName);
}

/// Leaves the reader after the section's header.
void FindSection(LineReader& lines, std::string_view plotName) {
    const std::string header = SectionHeader(plotName);
    bool sawOtherSections = false;
    while (const std::optional<std::string_view> line = lines.ReadTextLine()) {
        if (HasPrefixNoCase(header, *line)) return;
        // Tells a settings file that lacks this plot from a text without any section, which is
        // reported as a syntax error.
        sawOtherSections |= line->starts_with('[');
    }
    if (!sawOtherSections) RefuseSyntax();
    throw WaveformError(fmt::sprintf("No plot setting available for a %s", plotName));
}

void ReadWindowKey(PlotSettings& settings, std::string_view key, std::string_view value) {
    if (EqualsNoCase(key, "Npanes")) {
        const int count = LeadingInteger(value);
        if (count < 1 || count > kMostPanes) RefuseSyntax();
        // Makes the panes that later blocks fill in, so this key has to come before them. Keys of
        // blocks beyond the count are skipped.
        settings.panes.assign(count, EmptyPaneSettings());
    } else if (EqualsNoCase(key, "Active Pane")) {
        // Held at 0 from below here; the upper limit waits until the whole section is read and the
        // count is known.
        settings.activePane = std::max(LeadingInteger(value), 0);
    }
}

/// What follows the first colon and any blanks or further colons.
std::string_view ValueOf(std::string_view line) {
    // The line must contain a colon, which `ReadPlotSettings` has checked.
    line.remove_prefix(line.find(':'));
    while (!line.empty() && (IsBlank(line.front()) || line.front() == ':')) line.remove_prefix(1);
    return line;
}

std::string CopyOtherPlotSections(std::string_view text, std::string_view plotName) {
    const std::string header = SectionHeader(plotName);
    std::string kept;
    // Starts as true, so that lines before the first header are kept as well.
    bool copying = true;
    for (const std::string_view line : SplitLines(text)) {
        // Compares headers as `FindSection` does, so that saving replaces the section that loading
        // would find.
        if (line.starts_with('[')) copying = !HasPrefixNoCase(header, line);
        if (copying && !line.empty()) kept.append(line).append("\n");
    }
    return kept;
}

}  // namespace

std::string FormatPlotSettings(const PlotSettings& settings, std::string_view plotName) {
    std::string text =
        fmt::sprintf("%s\n{\n   Npanes: %d\n", SectionHeader(plotName), settings.panes.size());
    if (settings.activePane != 0) text += fmt::sprintf("   Active Pane: %d\n", settings.activePane);
    std::vector<std::string> blocks;
    for (const PaneSettings& pane : settings.panes) {
        blocks.push_back("   {\n" + FormatPaneKeys(pane) + "   }");
    }
    return text + Join(blocks, ",\n") + "\n}\n";
}

PlotSettings ReadPlotSettings(std::string_view text, std::string_view plotName) {
    LineReader lines(text);
    FindSection(lines, plotName);

    PlotSettings settings;
    int depth = 0;
    std::size_t pane = 0;
    bool closed = false;
    while (const std::optional<std::string_view> untrimmed = lines.ReadTextLine()) {
        const std::string_view line = TrimLeadingBlanks(*untrimmed);
        if (line.starts_with('{')) {
            ++depth;
        } else if (line.starts_with('}')) {
            // The section's brace makes the depth 1 and a pane's makes it 2. Closing a pane goes
            // back to 1 and moves on to the next; closing the section reaches 0 and ends the
            // reading before any other section. The comma after a pane's brace is not looked at.
            if ((closed = --depth == 0)) break;
            ++pane;
        } else if (const std::size_t colon = line.find(':'); colon != kNotFound) {
            const std::string_view key = TrimBlanks(line.substr(0, colon));
            if (depth == 1 && pane == 0) {
                ReadWindowKey(settings, key, ValueOf(line));
            } else if (pane < settings.panes.size()) {
                if (!ReadPaneKey(settings.panes[pane], key, ValueOf(line))) RefuseSyntax();
            }
        }
    }
    // A section that the file ends in was cut short, and would show less than was saved.
    if (!closed || settings.panes.empty()) RefuseSyntax();
    // The subtraction relies on the check above: with no panes it would wrap round to a huge
    // number.
    settings.activePane = std::min(settings.activePane, settings.panes.size() - 1);
    return settings;
}

void SavePlotSettings(const std::filesystem::path& path, const PlotSettings& settings,
                      std::string_view plotName) {
    // The old text must be read before `SaveFile` replaces it. A file that does not exist yet adds
    // no sections.
    const std::string old = FileExists(path) ? ReadFile(path) : "";
    SaveFile(path, FormatPlotSettings(settings, plotName) + CopyOtherPlotSections(old, plotName));
}

PlotSettings LoadPlotSettings(const std::filesystem::path& path, std::string_view plotName) {
    try {
        return ReadPlotSettings(ReadFile(path), plotName);
    } catch (const WaveformError& error) {
        throw WaveformError(fmt::sprintf("Trouble using plot settings file: %s\n   %s",
                                         path.string(), error.what()));
    }
}

std::filesystem::path DefaultPlotSettingsPath(const std::filesystem::path& dataFile) {
    return OutputPathBeside(dataFile, kPlotSettingsExtension);
}

}  // namespace vorna
