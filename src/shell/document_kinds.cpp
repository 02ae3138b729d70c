/*
 * Sorts files by name into kinds and picks the template that opens each. One table maps extensions
 * to a kind and a template, and the other maps a template to its strings. The path functions all
 * go through FileTypeOf, so kind and template can't disagree except where TemplateOfPath turns a
 * demo into a schematic. The files themselves are not read, so a path need not exist.
 */
#include "shell/document_kinds.h"

#include <algorithm>

#include "base/path.h"
#include "base/text.h"

namespace vorna {
namespace {

// Rows are found by id, so their order is free, but every TemplateId needs one: StringsOfTemplate
// does not check for a missing row.
constexpr TemplateStrings kTemplateStrings[] = {
    {TemplateId::Schematic, "Draft", "ASCII Schematic Files(*.asc)", ".asc", "doc-schematic"},
    {TemplateId::Netlist, "Netlist", "ASCII Netlist Deck(*.cir)", ".cir", "doc-netlist"},
    {TemplateId::Waveform, "Waveform", "Waveform Files(*.raw)", ".raw", "doc-waveform"},
    {TemplateId::CapacitorLibrary, "Capacitor", "Capacitor Files(*.cap)", ".cap", "doc-library"},
    {TemplateId::DiodeLibrary, "Diode", "Diode Files(*.dio)", ".dio", "doc-library"},
    {TemplateId::InductorLibrary, "Inductor", "Inductor Files(*.ind)", ".ind", "doc-library"},
    {TemplateId::MosfetLibrary, "Mosfet", "Mosfet Files(*.mos)", ".mos", "doc-library"},
    {TemplateId::BipolarLibrary, "Bipolar", "Bipolar Files(*.bjt)", ".bjt", "doc-library"},
    {TemplateId::JfetLibrary, "JFET", "JFET Files(*.jft)", ".jft", "doc-library"},
    {TemplateId::ResistorLibrary, "Resistor", "Resistor Files(*.res)", ".res", "doc-library"},
    {TemplateId::Demo, "Design", "Quendravile Files(*.scd)", ".scd", "doc-demo"},
    {TemplateId::Symbol, "Symbol", "Schematic Symbol Files(*.asy)", ".asy", "doc-symbol"},
    {TemplateId::PlotDefinitions, "PlotDefs", "Plotting Definitions(plot.defs)", ".defs",
     "doc-plot-definitions"},
    {TemplateId::FerriteBeadLibrary, "FerriteBead", "Ferrite Bead Files(*.bead)", ".bead",
     "doc-library"},
};

struct FileType {
    std::string_view extension;
    DocumentKind kind;
    TemplateId opener;
};

// Several extensions may share one template: ".raw", ".fra", ".fft" and ".imp" all open as
// waveforms. The first match wins, so an extension should stand here only once.
constexpr FileType kFileTypes[] = {
    {".asc", DocumentKind::Schematic, TemplateId::Schematic},
    {".sch", DocumentKind::Schematic, TemplateId::Schematic},
    {".net", DocumentKind::Netlist, TemplateId::Netlist},
    {".cir", DocumentKind::Netlist, TemplateId::Netlist},
    {".sp", DocumentKind::Netlist, TemplateId::Netlist},
    {".raw", DocumentKind::Waveform, TemplateId::Waveform},
    {".fra", DocumentKind::Waveform, TemplateId::Waveform},
    {".fft", DocumentKind::Waveform, TemplateId::Waveform},
    {".imp", DocumentKind::Waveform, TemplateId::Waveform},
    {".bjt", DocumentKind::PartLibrary, TemplateId::BipolarLibrary},
    {".cap", DocumentKind::PartLibrary, TemplateId::CapacitorLibrary},
    {".dio", DocumentKind::PartLibrary, TemplateId::DiodeLibrary},
    {".ind", DocumentKind::PartLibrary, TemplateId::InductorLibrary},
    {".jft", DocumentKind::PartLibrary, TemplateId::JfetLibrary},
    {".mos", DocumentKind::PartLibrary, TemplateId::MosfetLibrary},
    {".res", DocumentKind::PartLibrary, TemplateId::ResistorLibrary},
    {".bead", DocumentKind::PartLibrary, TemplateId::FerriteBeadLibrary},
    {".app", DocumentKind::Demo, TemplateId::Demo},
    {".asy", DocumentKind::Symbol, TemplateId::Symbol},
    {".sym", DocumentKind::Symbol, TemplateId::Symbol},
};

// Returns by value, because the two fallbacks are made on the spot and have no row in the table.
FileType FileTypeOf(const std::filesystem::path& path) {
    for (const FileType& type : kFileTypes) {
        if (HasExtension(path, type.extension)) return type;
    }
    // Plot definitions are known by their whole name, not their extension: "Plot.Defs" matches,
    // while "other.defs" falls through to Unknown.
    if (EqualsNoCase(path.filename().string(), "plot.defs")) {
        return {".defs", DocumentKind::PlotDefinitions, TemplateId::PlotDefinitions};
    }
    // Kind and template differ on purpose here: "notes.txt" is of Unknown kind, yet has the
    // netlist template to open it.
    return {"", DocumentKind::Unknown, TemplateId::Netlist};
}

}  // namespace

const TemplateStrings& StringsOfTemplate(TemplateId id) {
    // Dereferences the result of the search without comparing it with the end, so an id without a
    // row would be undefined behaviour.
    return *std::ranges::find(kTemplateStrings, id, &TemplateStrings::id);
}

DocumentKind DocumentKindOfPath(const std::filesystem::path& path) {
    return FileTypeOf(path).kind;
}

bool IsAppFile(const std::filesystem::path& path) {
    return DocumentKindOfPath(path) == DocumentKind::Demo;
}

TemplateId TemplateOfPath(const std::filesystem::path& path, bool demosAsSchematics) {
    // Must come before the table lookup, which would give the Demo template for the same path.
    if (demosAsSchematics && IsAppFile(path)) return TemplateId::Schematic;
    return FileTypeOf(path).opener;
}

}  // namespace vorna
