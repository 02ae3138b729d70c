#include "settings/settings_keys.h"

#include <algorithm>
#include <variant>

#include "base/path.h"
#include "settings/setting_values.h"

namespace vorna {
namespace {

/// A flag that is stored as "on" or "off".
struct OnOff {
    bool* flag;
};

enum class Written {
    Always,
    WhenSet,  ///< The key is removed while the value is empty or -1.
    Never,    ///< Set by hand, or at the moment of a change.
};

struct Entry {
    std::string key;
    std::variant<bool*, OnOff, int*, std::int64_t*, double*, std::string*, fs::path*, Solver*,
                 AutoDelete*, WaveformFont*, IntegrationMethod*, WindowRectangle*, Rgb*, Shortcut*>
        value;
    Written written = Written::Always;
};

struct Section {
    std::string_view name;
    std::vector<Entry> entries;
};

/// In the order of reading and writing. Of two keys for one setting, the later decides.
std::vector<Entry> OptionEntries(ProfileSettings& s) {
    return {
        {"Solver", &s.solver},
        {"ShowCheckSum", &s.hacks.showCheckSum},
        {"ShowPreleaseNotice", &s.showPrereleaseNotice},
        {"WorkingDirectory", &s.workingDirectory},
        {"LastFileTypeOpened", &s.lastFileTypeOpened},
        {"Tabstopwidth", &s.textEditor.tabWidth},
        {"grid", OnOff{&s.waveforms.showGrid}},
        {"GenerateExpandedListing", &s.operation.expandedListing},
        {"NoPreliminaryModelWarning", &s.operation.noPreliminaryModelWarning},
        {"DefaultTrtol", &s.engine.trtol},
        {"IntegrationMethod", &s.engine.method},
        {"TSKbypass", &s.engine.bypass},
        {"Accept_3k4_Notation", &s.accept3k4Notation},
        {"NoJFETtempAdjIsr", &s.hacks.noJfetIsrTemperatureScaling},
        {"TempFileDirectory", &s.operation.tempDirectory, Written::WhenSet},
        {"SaveDeviceCurrents", &s.save.deviceCurrents},
        {"SaveSubcircuitNodeVoltages", &s.save.subcircuitNodeVoltages},
        {"SaveSubcircuitDeviceCurrents", &s.save.subcircuitDeviceCurrents},
        {"saveOneCurrentPerDevice", &s.save.oneCurrentPerDevice},
        {"DontWarnPreliminary", &s.operation.noPreliminaryModelWarning},
        {"ShowSchematicGrid", &s.drafting.showGrid},
        {"OrthogonalDrag", &s.drafting.orthogonalDrag},
        {"AutoPan", &s.drafting.autoPan},
        {"DirectCompPinShorts", &s.drafting.allowDirectPinShorts},
        {"MinInductorDamping", &s.engine.dampInductors},
        {"BoldSchFont", &s.drafting.boldFont},
        {"ShowTitleBox", &s.drafting.showTitleBlocks},
        {"DefaultDeviceModels", &s.netlist.defaultDeviceModels},
        {"DefaultDeviceLibraries", &s.netlist.defaultDeviceLibraries},
        {"EnableWindowTabs", &s.windowTabs},
        {"StartWithVisibleTraces", &s.waveforms.startWithVisibleTraces},
        {"SchFontSize", &s.drafting.fontSize},
        {"SanSerifSchFont", &s.drafting.sansSerifFont},
        {"PenWidth", &s.drafting.penWidth},
        {"WindowSize", &s.windowRectangle},
        {"AutoDeleteRawFiles", &s.operation.deleteRawFiles},
        {"AutoDeleteNetFiles", &s.operation.deleteNetFiles},
        {"AutoDeleteLogFiles", &s.operation.deleteLogFiles},
        {"AutoDeleteFFTFiles", &s.operation.deleteFftFiles},
        {"DefaultPCBnetlistFormat", &s.netlist.defaultPcbFormat, Written::WhenSet},
        {"FastAccessRAM", &s.operation.fastAccessRam},
        {"NetlistFont", &s.textEditor.font, Written::WhenSet},
        {"WaveformViewerFont", &s.waveforms.font},
        {"WaveformViewerFontSize", &s.waveforms.fontSize},
        {"UseOmegaForOhm", &s.waveforms.useOmegaForOhm},
        {"SpecVinNom", &s.efficiency.vinNominal},
        {"SpecVinMin", &s.efficiency.vinMinimum},
        {"SpecVinMax", &s.efficiency.vinMaximum},
        {"SpecVout", &s.efficiency.vout},
        {"SpecIoutMax", &s.efficiency.ioutMaximum},
        {"MonochromePrinting", &s.monochromePrinting},
        {"NoGreekMus", &s.netlist.noGreekMus},
        {"RadianMeasure", &s.waveforms.radianMeasure},
        {std::string(kLastUpdateKey), &s.update.lastUpdateTime, Written::Never},
        {std::string(kLastQueryKey), &s.update.lastQueryTime, Written::Never},
        {"UpdateServer1", &s.update.servers[0], Written::Never},
        {"UpdateServer2", &s.update.servers[1], Written::Never},
        {"UpdatePublisherKey", &s.update.publisherKey, Written::Never},
        {"UpdateSigningKeyFile", &s.update.signingKeyFile, Written::Never},
        {"LibraryCipherKey", &s.libraryCipherKey, Written::Never},
        {"DatasheetAddress", &s.datasheetAddress, Written::Never},
    };
}

/// Adds one key per value: the prefix followed by a number that counts from `first`.
void AddNumbered(std::vector<Entry>& entries, const std::string& prefix, int first, auto& values,
                 Written written = Written::Always) {
    int number = first;
    for (auto& value : values)
        entries.push_back({prefix + std::to_string(number++), &value, written});
}

std::vector<Entry> ColorEntries(ColorTables& colors) {
    std::vector<Entry> entries = {
        {"Grid", &colors.waveform.grid},
        {"InActiveAxis", &colors.waveform.inactiveAxis},
    };
    AddNumbered(entries, "WaveColor", 0, colors.waveform.entries);
    AddNumbered(entries, "SchematicColor", 0, colors.schematic.entries);
    entries.push_back({"NetlistNormalTextColor", &colors.netlist.normal});
    entries.push_back({"NetlistCommentTextColor", &colors.netlist.comment});
    entries.push_back({"NetlistDotcmdTextColor", &colors.netlist.dotCommand});
    entries.push_back({"NetlistBackgroundColor", &colors.netlist.background});
    entries.push_back({"ContinuationLineColor", &colors.netlist.continuation});
    return entries;
}

/// "Reset T=0" is stored as "Reset_T_0".
std::string ShortcutKey(std::string_view name) {
    constexpr std::string_view kReplaced = "() =";
    std::string key;
    for (const char letter : name) {
        if (letter != '.') key += kReplaced.find(letter) == std::string_view::npos ? letter : '_';
    }
    return key;
}

std::vector<Entry> ShortcutEntries(ShortcutTable& table, ShortcutScope scope) {
    std::vector<Entry> entries;
    for (const ShortcutRow& row : ShortcutRows(scope)) {
        entries.push_back({ShortcutKey(row.name), &table[row.action]});
    }
    return entries;
}

/// Pads the list with empty paths, so that every key has a place.
std::vector<Entry> RecentFileEntries(std::vector<fs::path>& files) {
    files.resize(ProfileSettings::kMaxRecentFiles);
    std::vector<Entry> entries;
    AddNumbered(entries, "File", 1, files, Written::WhenSet);
    return entries;
}

std::vector<Section> Sections(ProfileSettings& settings) {
    return {
        {kOptionsSection, OptionEntries(settings)},
        {"Colors", ColorEntries(settings.colors)},
        {"SchKeyBoardShortCut", ShortcutEntries(settings.shortcuts, ShortcutScope::Schematic)},
        {"AsyKeyBoardShortCut", ShortcutEntries(settings.shortcuts, ShortcutScope::Symbol)},
        {"RawKeyBoardShortCut", ShortcutEntries(settings.shortcuts, ShortcutScope::Waveform)},
        {"NetKeyBoardShortCut", ShortcutEntries(settings.shortcuts, ShortcutScope::Netlist)},
        {"Recent File List", RecentFileEntries(settings.recentFiles)},
        {"Settings", {{"PreviewPages", &settings.previewPages}}},
    };
}

struct ValueReader {
    std::string_view text;

    void operator()(OnOff value) const { *value.flag = text == "on"; }
    void operator()(auto* value) const { setting_values::Read(text, *value); }
};

struct ValueWriter {
    std::string operator()(OnOff value) const { return *value.flag ? "on" : "off"; }
    std::string operator()(auto* value) const { return setting_values::Text(*value); }
};

void WriteEntry(IniFile& file, std::string_view section, const Entry& entry) {
    if (entry.written == Written::Never) return;
    const std::string text = std::visit(ValueWriter{}, entry.value);
    if (entry.written == Written::WhenSet && (text.empty() || text == "-1")) {
        file.Remove(section, entry.key);
    } else {
        file.Set(section, entry.key, text);
    }
}

void BringIntoRange(ProfileSettings& settings) {
    OperationSettings& operation = settings.operation;
    if (!DirectoryExists(operation.tempDirectory)) operation.tempDirectory.clear();
    operation.fastAccessRam = std::clamp(operation.fastAccessRam, 0.1, 0.9);
    settings.drafting.penWidth = std::max(settings.drafting.penWidth, DraftingSettings::kThinPen);
    settings.shortcuts.FillDefaultsIfNone();
    std::erase(settings.recentFiles, fs::path());
}

}  // namespace

void ReadSettingsKeys(const IniFile& file, ProfileSettings& settings) {
    for (const Section& section : Sections(settings)) {
        for (const Entry& entry : section.entries) {
            if (const auto text = file.Get(section.name, entry.key)) {
                std::visit(ValueReader{*text}, entry.value);
            }
        }
    }
    BringIntoRange(settings);
}

void WriteSettingsKeys(ProfileSettings settings, IniFile& file) {
    settings.shortcuts.FillDefaultsIfNone();
    if (settings.drafting.penWidth != DraftingSettings::kThinPen) {
        settings.drafting.penWidth = DraftingSettings::kThickPen;
    }
    for (const Section& section : Sections(settings)) {
        for (const Entry& entry : section.entries) WriteEntry(file, section.name, entry);
    }
}

}  // namespace vorna
