/// The kinds of file that the program opens, and the document templates that open them.
#pragma once

#include <filesystem>

namespace vorna {

enum class TemplateId {
    Schematic,
    Netlist,
    Waveform,
    CapacitorLibrary,
    DiodeLibrary,
    InductorLibrary,
    MosfetLibrary,
    BipolarLibrary,
    JfetLibrary,
    ResistorLibrary,
    Demo,
    Symbol,
    PlotDefinitions,
    FerriteBeadLibrary,
};

struct TemplateStrings {
    TemplateId id;
    const char* documentName;
    const char* filterName;
    const char* extension;
    const char* icon;
};

const TemplateStrings& StringsOfTemplate(TemplateId id);

/// The numbers are stored in the setting "LastFileTypeOpened".
enum class DocumentKind {
    Unknown = -1,
    Schematic = 0,
    Netlist = 1,
    Waveform = 2,
    PartLibrary = 3,
    Symbol = 4,
    Demo = 5,
    PlotDefinitions = 6,
};

DocumentKind DocumentKindOfPath(const std::filesystem::path& path);

bool IsAppFile(const std::filesystem::path& path);

/// A file of no known kind is shown as a netlist.
TemplateId TemplateOfPath(const std::filesystem::path& path, bool demosAsSchematics);

}  // namespace vorna
