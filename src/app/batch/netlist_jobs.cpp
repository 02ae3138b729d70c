#include "app/batch/netlist_jobs.h"

#include <fmt/format.h>

#include "base/file.h"
#include "base/path.h"
#include "schematic/model/files/schematic_files.h"
#include "schematic/model/library/project_file.h"
#include "schematic/model/library/symbol_table.h"
#include "schematic/model/model_host.h"
#include "schematic/model/netlist/netlister.h"
#include "schematic/model/nets/normalize.h"
#include "schematic/model/pcb/pcb_netlist.h"

namespace vorna {
namespace {

/// The schematic named on the command line, read and normalised, with all that it refers to.
class BatchSchematic {
public:
    explicit BatchSchematic(const BatchContext& batch)
        : file_(batch.InputFile()),
          subSwitch_(batch.commandLine.HasSwitch("sub")),
          project_(LoadStartupProject(batch.settings).environment),
          symbols_(batch.paths.symbolDirectory),
          host_(batch.errors),
          context_{batch.settings, batch.paths, project_, symbols_, host_} {
        std::optional<Sheet> sheet = LoadSchematic(file_.parent_path(), file_, context_).sheet;
        if (!sheet) {
            throw BatchFailure(fmt::format("Trouble reading schematic \"{}\"", file_.string()));
        }
        sheet_ = std::move(*sheet);
        NormalizeSheet(sheet_, context_);
    }

    fs::path NetlistFile() const { return OutputPathBeside(file_, ".net"); }

    /// Nothing when the netlister found a fault in the sheet, which it has reported.
    std::optional<SpiceNetlistOutput> SaveSpiceNetlist() {
        std::optional<SpiceNetlistOutput> netlist =
            NetlistHierarchy(sheet_, file_.parent_path(), context_, {.subSwitch = subSwitch_});
        if (!netlist) return std::nullopt;
        try {
            SaveFile(NetlistFile(), netlist->text);
        } catch (const FileError& error) {
            host_.ShowMessage(error.what());
            throw BatchFailure(
                fmt::format("Trouble creating netlist file \"{}\"", NetlistFile().string()));
        }
        return netlist;
    }

    /// The sheet as one subcircuit whose pins are its numbered nets, installed in the library.
    void SaveSubcircuit(const fs::path& library) {
        const fs::path file = OutputPathBeside(file_, ".sub");
        const std::optional<SpiceNetlistOutput> netlist =
            NetlistHierarchy(sheet_, {}, context_,
                             {.form = NetlistForm::ExtractSubcircuit,
                              .subName = WithExtension(file_, "").filename().string(),
                              .subSwitch = true});
        if (!netlist) throw ReportedFailure();
        try {
            SaveFile(file, netlist->text);
            SaveFile(library / file.filename(), netlist->text);
        } catch (const FileError& error) {
            host_.ShowMessage(error.what());
            throw BatchFailure(
                fmt::format("Trouble writing subcircuit file \"{}\"", file.string()));
        }
    }

    void SaveBoardNetlist(int layout) {
        const auto lines = WritePcbNetlist(sheet_, file_.parent_path(), context_, layout);
        if (!lines || !SavePcbNetlist(*lines, NetlistFile(), host_)) throw ReportedFailure();
    }

private:
    fs::path file_;
    bool subSwitch_;
    ProjectEnvironment project_;
    SymbolTable symbols_;
    ConsoleModelHost host_;
    ModelContext context_;
    Sheet sheet_;
};

}  // namespace

void RunNetlistJob(const BatchContext& context) {
    if (!BatchSchematic(context).SaveSpiceNetlist()) throw ReportedFailure();
}

void RunPcbNetlistJob(const BatchContext& context) {
    BatchSchematic schematic(context);
    const int chosen = context.settings.netlist.defaultPcbFormat;
    if (chosen == -1) return schematic.SaveBoardNetlist(kDefaultPcbLayout);
    if (chosen < 1 || chosen > kPcbLayoutCount) {
        throw BatchFailure(fmt::format(
            "\"DefaultPCBnetlistFormat\" is {}, but the PCB netlist layouts are numbered 1 to {}; "
            "no netlist was written.",
            chosen, kPcbLayoutCount));
    }
    schematic.SaveBoardNetlist(chosen);
}

void RunSubcircuitJob(const BatchContext& context) {
    BatchSchematic(context).SaveSubcircuit(context.paths.subcircuitDirectory);
}

fs::path WriteNetlistToRun(const BatchContext& context) {
    BatchSchematic schematic(context);
    const std::optional<SpiceNetlistOutput> netlist = schematic.SaveSpiceNetlist();
    if (!netlist || netlist->isSubcircuit) {
        throw BatchFailure("Trouble Generating netlist for spice RUN");
    }
    return schematic.NetlistFile();
}

}  // namespace vorna
