/// Every preference of the program as one plain value. A default-constructed one holds the factory
/// settings; `SettingsStore` reads and writes those that are remembered between invocations.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/notation.h"
#include "settings/color_tables.h"
#include "settings/engine_option_defaults.h"
#include "settings/ini_file.h"
#include "settings/shortcut_table.h"

namespace vorna {

/// Whose projects the program works in, if not its own.
enum class ProjectMode { None, Dorvane, Drx };

/// Modes that the command line selects for one invocation.
struct ProgramModes {
    ProjectMode project = ProjectMode::None;
    bool wine = false;
    bool soiMosfets = false;             ///< MOSFET lines may have seven nodes.
    bool extraSpecialFunctions = false;  ///< Three more kinds of the special-function device.
};

/// What happens to the files of a run when their window closes.
enum class AutoDelete { No, Ask, Yes };

struct OperationSettings {
    bool marchingWaveforms = true;
    bool expandedListing = false;
    bool openDemosAsSchematics = false;
    bool noPreliminaryModelWarning = false;
    AutoDelete deleteRawFiles = AutoDelete::No;
    AutoDelete deleteNetFiles = AutoDelete::Yes;
    AutoDelete deleteLogFiles = AutoDelete::No;
    AutoDelete deleteFftFiles = AutoDelete::No;
    double fastAccessRam = 0.4;           ///< Share of the memory, 0.1 to 0.9.
    std::filesystem::path tempDirectory;  ///< Empty for the system's; see `TempDirectory`.
};

struct DraftingSettings {
    static constexpr int kThinPen = 1;
    static constexpr int kThickPen = 3;

    bool allowDirectPinShorts = false;
    bool autoPan = true;
    bool markTextAnchors = false;
    bool markUnconnectedPins = true;
    bool showGrid = false;
    bool orthogonalSnap = true;
    bool orthogonalDrag = false;
    bool cutAngledWires = true;
    int undoHistorySize = 500;  ///< Of schematic, symbol and waveform windows.
    int penWidth = kThinPen;
    bool showTitleBlocks = true;
    int fontSize = 28;
    bool boldFont = true;
    bool sansSerifFont = true;
};

/// The dialect of the model libraries in Dorvane project mode.
enum class LibraryDialect { PSpice, HSpice };

struct NetlistSettings {
    bool noGreekMus = false;
    bool reverseComponentOrder = false;
    bool defaultDeviceModels = true;
    bool defaultDeviceLibraries = true;
    LibraryDialect libraryDialect = LibraryDialect::PSpice;
    bool allowShrink = true;
    bool suppressWarnings = true;
    int defaultPcbFormat = -1;  ///< -1 until one has been chosen.
};

enum class WaveformFont { System, Arial };

struct WaveformSettings {
    bool showGrid = false;
    bool radianMeasure = false;
    bool useOmegaForOhm = true;
    WaveformFont font = WaveformFont::System;
    int fontSize = 10;  ///< In points; applies to Arial only.
    bool startWithVisibleTraces = true;
    bool autoranging = true;  ///< Adding a trace rescales the axes. Never stored.
    /// The last choices of the FFT and impulse response dialogs. Never stored.
    int fftSamplesExponent = 14;
    int fftSmoothingPasses = 2;
    int fftWindow = 0;  ///< "none"
    double fftBeta = 7;
    bool applyStepsToAllPanes = true;  ///< Never stored.
    /// The look of annotations yet to be drawn: a line style and a colour of the table. Never
    /// stored.
    int annotationLineStyle = 0;
    std::size_t annotationColorIndex = 1;
};

struct TextEditorSettings {
    int tabWidth = 4;
    std::string font;  ///< In its stored text form; empty for the editor's own.
};

/// The converter that an efficiency report is about.
struct EfficiencySpecification {
    double vinNominal = 5;
    double vinMinimum = 4;
    double vinMaximum = 6;
    double vout = 12;
    double ioutMaximum = 0.5;
};

enum class ConnectionType { Default, Direct, Proxy };

/// How downloads are made. None of this is ever stored.
struct InternetSettings {
    bool noCache = true;
    bool skipChecksums = false;
    int site = 0;  ///< Index into `UpdateSettings::servers`.
    ConnectionType connection = ConnectionType::Default;
    std::string proxyServer;
    std::string proxyUser;
    std::string proxyPassword;
};

struct UpdateSettings {
    /// No time stamp counts as earlier than the first release; seconds since 1970.
    static constexpr std::int64_t kReleaseTime = 1767225600;

    std::array<std::string, 2> servers;    ///< Base addresses; empty when not configured.
    std::string publisherKey;              ///< Verifies the signature of a release list.
    std::filesystem::path signingKeyFile;  ///< The publisher's own, to sign a release list.
    std::int64_t lastUpdateTime = kReleaseTime;
    std::int64_t lastQueryTime = kReleaseTime;
};

/// The main window's rectangle; all zero when none was saved.
struct WindowRectangle {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const WindowRectangle&) const = default;
};

struct ProfileSettings {
    static constexpr std::size_t kMaxRecentFiles = 12;

    ProgramModes modes;

    Solver solver = Solver::Normal;
    bool accept3k4Notation = true;
    EngineOptionDefaults engine;
    CompressionSettings compression;
    SaveDefaults save;
    HackSettings hacks;
    OperationSettings operation;
    DraftingSettings drafting;
    NetlistSettings netlist;
    WaveformSettings waveforms;
    TextEditorSettings textEditor;
    EfficiencySpecification efficiency;
    InternetSettings internet;
    UpdateSettings update;
    ColorTables colors;
    ShortcutTable shortcuts;

    WindowRectangle windowRectangle;
    bool windowTabs = true;
    bool monochromePrinting = false;
    int previewPages = 0;
    bool showPrereleaseNotice = true;
    int lastFileTypeOpened = -1;
    std::filesystem::path workingDirectory;  ///< Empty for the installation directory.
    std::vector<std::filesystem::path> recentFiles;

    std::string libraryCipherKey = "Wendril model library";
    std::string datasheetAddress;  ///< Holds one "%s" for the part's name; empty for none.

    /// The settings file as it was read, for the sections that other programs put there.
    IniFile stored;

    /// How numbers with scale suffixes are read and written.
    Notation NumberNotation() const;

    /// Where temporary files go: the chosen directory, else the system's.
    std::filesystem::path TempDirectory() const;

    /// The base address of the chosen update server; empty when there is none.
    const std::string& UpdateServer() const;

    /// Makes the directory of `file` the one that File Open starts in, if it exists.
    void RememberWorkingDirectory(const std::filesystem::path& file);
};

/// The system's directory for temporary files, without a trailing separator.
std::filesystem::path SystemTempDirectory();

/// The text with 'u' for every micro sign when the settings ask for that.
std::string StripGreekMu(std::string_view text, const ProfileSettings& settings);

}  // namespace vorna
