/*
 * Turns the text of an ini-like project file into lists of global nets, constants and library
 * directories, and picks the project for start-up. LoadStartupProject chooses by mode; once a file
 * is found, LoadProjectFile reads it, empties the lists and has ReadProjectIni fill them line by
 * line, with ExpandProjectPath and ParseGlobalConstantLine handling single entries. ReadProjectIni
 * only appends, so the lists must be emptied before another file is read into the same
 * environment.
 */
#include "schematic/model/library/project_file.h"

#include <fmt/printf.h>

#include <charconv>
#include <cstdlib>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "schematic/model/netlist/netlist_draft.h"
#include "settings/converter_tools.h"

namespace vorna {
namespace {

enum class Section { None, Controls, ProjectLibraries, SymbolLibraries, ModelLibraries, Constants };

struct SectionName {
    std::string_view header;
    Section section;
};

constexpr SectionName kSections[] = {
    {"[Controls]", Section::Controls},
    {"[ProjectLibraries]", Section::ProjectLibraries},
    {"[SymbolLibraries]", Section::SymbolLibraries},
    {"[ModelLibraries]", Section::ModelLibraries},
    {"[GlobalConstants]", Section::Constants},
};

// The header only has to begin the line, in upper or lower case; text after it is ignored. An
// unknown header gives None, and the lines below it are then skipped up to the next known one.
Section SectionOfHeader(std::string_view line) {
    for (const auto& [header, section] : kSections) {
        if (HasPrefixNoCase(header, line)) return section;
    }
    return Section::None;
}

std::vector<fs::path>* DirectoriesOf(Section section, ProjectEnvironment& project) {
    switch (section) {
        case Section::ProjectLibraries: return &project.projectLibraryDirs;
        case Section::SymbolLibraries: return &project.symbolLibraryDirs;
        case Section::ModelLibraries: return &project.modelLibraryDirs;
        default: return nullptr;
    }
}

/// A word of the GlobalNets line: a lower-case letter from a to r in front is the net's kind.
GlobalNet GlobalNetOfWord(std::string_view word) {
    // Needs a word that isn't empty. "nVCC" gives the kind n and the name "VCC"; "vdd" stays whole
    // with a blank kind, since v lies beyond r.
    if (word.front() >= 'a' && word.front() <= 'r') {
        return {word.front(), std::string(word.substr(1))};
    }
    return {' ', std::string(word)};
}

void ReadGlobalNets(std::string_view line, ProjectEnvironment& project) {
    std::string_view rest = line.substr(std::string_view("GlobalNets").size());
    rest.remove_prefix(std::min(rest.find_first_not_of(" =\t"), rest.size()));
    for (const std::string_view word : SplitWords(rest)) {
        project.globalNets.push_back(GlobalNetOfWord(word));
    }
}

// An unset variable and an empty one look the same to callers. The view points into the process
// environment and isn't a copy.
std::string_view EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The directory that an environment variable names, when it is set.
fs::path DirectoryOfVariable(const char* name) {
    return PathFromText(EnvironmentValue(name));
}

/// The directory holding the older editor's "binary.ini", which its converter works in.
fs::path DrxTempDirectory() {
    const fs::path temp = DirectoryOfVariable("TEMP");
    // A TEMP that is set but lacks the ini file doesn't end the search; the temp folder under
    // WINDIR is tried next.
    if (!temp.empty() && FindFile(temp / "binary.ini")) return temp;
    const fs::path windows = DirectoryOfVariable("WINDIR");
    if (!windows.empty() && FindFile(windows / "temp/binary.ini")) return windows / "temp";
    return {};
}

ProjectEnvironment DrxEnvironment() {
    ProjectEnvironment project;
    project.drxRoot = DirectoryOfVariable("DRX_ROOT");
    if (project.drxRoot.empty()) return project;
    project.drxTempDirectory = DrxTempDirectory();
    // The root and the temporary directory survive this load, which empties only the lists. If the
    // file can't be read, the lists simply stay empty.
    if (const std::optional<fs::path> ini = FindFile(project.drxRoot / "DATA/DRX.INI")) {
        LoadProjectFile(*ini, ProjectMode::Drx, project);
    }
    return project;
}

}  // namespace

void ReadProjectIni(std::string_view text, ProjectMode mode, ProjectEnvironment& project) {
    Section section = Section::None;
    while (!text.empty()) {
        const std::string_view line = TrimBlanks(NextLine(text));
        if (line.empty() || line.front() == ';' || line.front() == '*') continue;
        if (line.front() == '[') {
            section = SectionOfHeader(line);
        } else if (section == Section::Controls && HasPrefixNoCase("GlobalNets", line)) {
            ReadGlobalNets(line, project);
        } else if (std::vector<fs::path>* directories = DirectoriesOf(section, project)) {
            // Disabled entries and directories that don't exist are left out, so the lists hold
            // only directories found at the time of reading.
            const std::optional<fs::path> directory = ExpandProjectPath(line);
            if (directory && DirectoryExists(*directory)) directories->push_back(*directory);
        } else if (section == Section::Constants) {
            if (auto constant = ParseGlobalConstantLine(line)) {
                project.globalConstants.push_back(std::move(*constant));
            }
        }
    }
    // Runs after the whole text, so a VCC that the file lists keeps its own kind and isn't added
    // twice.
    if (mode == ProjectMode::Dorvane && project.GlobalNetKind("VCC") == '\0') {
        project.globalNets.push_back({'n', "VCC"});
    }
}

void FreeProjectEnvironment(ProjectEnvironment& project) {
    project.globalNets.clear();
    project.globalConstants.clear();
    project.projectLibraryDirs.clear();
    project.symbolLibraryDirs.clear();
    project.modelLibraryDirs.clear();
}

bool LoadProjectFile(const fs::path& file, ProjectMode mode, ProjectEnvironment& project) {
    std::string text;
    try {
        text = ReadFile(file);
    } catch (const FileError&) {
        return false;
    }
    FreeProjectEnvironment(project);
    ReadProjectIni(text, mode, project);
    return true;
}

std::optional<fs::path> ExpandProjectPath(std::string_view entry) {
    // The last equals sign splits off the switch: "C:\lib = Y" leaves "C:\lib ", whose blank is
    // trimmed below, while a choice that starts with n or N disables the entry.
    if (const std::size_t equals = entry.rfind('='); equals != kNotFound) {
        const std::string_view choice = TrimLeadingBlanks(entry.substr(equals + 1));
        if (!choice.empty() && ToLower(choice.front()) == 'n') return std::nullopt;
        entry = entry.substr(0, equals);
    }
    // For an entry of nothing but blanks, npos + 1 wraps to 0 and the entry becomes empty.
    entry = entry.substr(0, entry.find_last_not_of(" \t=") + 1);
    constexpr std::pair<std::string_view, const char*> kVariables[] = {
        {"$DRX_ROOT", "DRX_ROOT"},
        {"$(PROJECTS)", "PROJECTS"},
    };
    for (const auto& [spelling, variable] : kVariables) {
        const std::string_view value = EnvironmentValue(variable);
        // When the variable is unset or empty, its spelling stays in the path as plain text.
        if (!HasPrefixNoCase(spelling, entry) || value.empty()) continue;
        return JoinPath(PathFromText(value), entry.substr(spelling.size()));
    }
    return PathFromText(entry);
}

// "GAIN = 12, high" gives the name "GAIN", the number 12 and the text "high". The number is
// optional: "GAIN = high" has no digits, so it stays 0.
std::optional<GlobalConstant> ParseGlobalConstantLine(std::string_view line) {
    line = TrimLeadingBlanks(line);
    if (line.starts_with('=')) return std::nullopt;
    GlobalConstant constant;
    const std::size_t nameEnd = std::min(line.find_first_of(" \t="), line.size());
    constant.name = TrimBlanks(line.substr(0, nameEnd));
    line.remove_prefix(nameEnd);
    line.remove_prefix(std::min(line.find_first_not_of(" \t="), line.size()));
    const std::size_t digits = std::min(line.find_first_not_of("0123456789"), line.size());
    // Digits too large for an int leave the number at 0, as from_chars doesn't touch it on
    // overflow; they are skipped all the same.
    std::from_chars(line.data(), line.data() + digits, constant.number);
    line.remove_prefix(digits);
    if (line.starts_with(',')) line.remove_prefix(1);
    constant.text = TrimBlanks(line.substr(0, line.find_first_of("\r\n")));
    if (constant.name.empty() || constant.text.empty()) return std::nullopt;
    return constant;
}

StartupProject LoadStartupProject(const ProfileSettings& settings) {
    StartupProject startup;
    const ProjectMode mode = settings.modes.project;
    if (mode == ProjectMode::Drx) startup.environment = DrxEnvironment();
    if (mode == ProjectMode::Dorvane) {
        const fs::path file = ActiveDorvaneProject(settings);
        // The path is kept only when the file was read; StartupProjectNotice takes an empty one to
        // mean that no project is open.
        if (!file.empty() && LoadProjectFile(file, mode, startup.environment)) startup.file = file;
        // Every netlist reads it again; the sheets need it before.
        startup.environment.groundNames = ReadDorvaneProjectOptions(settings).groundNames;
    }
    startup.environment.morloutTool = FindMorloutTool(settings);
    return startup;
}

std::string StartupProjectNotice(const StartupProject& startup, ProjectMode mode, bool verbose) {
    if (mode == ProjectMode::Dorvane && startup.file.empty()) {
        return "You will need to open a project in Dorvane\nbefore being able to open it in "
               "Wendril.";
    }
    if (mode == ProjectMode::Drx && verbose) {
        const ProjectEnvironment& found = startup.environment;
        return fmt::sprintf("DRX_ROOT: %s\nProject libraries: %d\nSymbol libraries: %d",
                            found.drxRoot.string(), found.projectLibraryDirs.size(),
                            found.symbolLibraryDirs.size());
    }
    return {};
}

}  // namespace vorna
