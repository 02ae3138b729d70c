/*
 * Decides where a run's files lie and which of them may be deleted. SetRunFileNames gives the
 * expected names, and WriteNetlist and PrepareOutputs replace them with temporary ones where
 * needed. `generatedNetlist_` and `hasRun_` record what this window has written, and the deleting
 * methods go by them. The temporary directory is made on first need and takes its contents with
 * it.
 */
#include "shell/run/run_files.h"

#include <unistd.h>

#include "base/file.h"
#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

// A file that does not exist yet is judged by its directory. A directory of that name counts as
// not writable.
bool IsWritable(const fs::path& file) {
    if (DirectoryExists(file)) return false;
    return access((FileExists(file) ? file : file.parent_path()).c_str(), W_OK) == 0;
}

bool TrySaving(const fs::path& file, std::string_view text) {
    if (file.empty()) return false;
    try {
        SaveFile(file, text);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace

void RunFiles::SetRunFileNames(const fs::path& design) {
    // Setting the same name again must not clear `hasRun_`, or the files of the last run would no
    // longer count as this window's.
    if (design == design_) return;
    design_ = design;
    if (kind_ == RunKind::Demo) return;
    netlist_ = kind_ == RunKind::Netlist ? design : Beside(".net");
    waveforms_ = Beside(".raw");
    log_ = Beside(".log");
    // Nothing has been written under the new names yet, so files already there must not be
    // deleted.
    hasRun_ = false;
}

fs::path RunFiles::Beside(std::string_view extension) const {
    return design_.empty() ? fs::path() : WithExtension(design_, extension);
}

fs::path RunFiles::Temporary(std::string_view extension) {
    try {
        if (!temporary_) temporary_.emplace(settings_.TempDirectory());
        return WithExtension(temporary_->Path() / "tmp0", extension);
    } catch (const FileError&) {
        return {};
    }
}

bool RunFiles::IsTemporary(const fs::path& file) const {
    return temporary_ && file.parent_path() == temporary_->Path();
}

// Tries beside the design first, then the temporary directory. The name beside is skipped if it is
// the design itself, so a netlist "a.net" is not overwritten by its own listing; an untitled
// design is skipped likewise, both names being empty. Only a ".net" file saved beside the design
// is remembered for deletion.
bool RunFiles::WriteNetlist(std::string_view text, std::string_view extension) {
    if (kind_ == RunKind::Demo) {
        temporary_.reset();
    } else if (netlist_ = Beside(extension); netlist_ != design_ && TrySaving(netlist_, text)) {
        if (extension == ".net") generatedNetlist_ = netlist_;
        return true;
    }
    const fs::path temporary = Temporary(extension);
    if (temporary.empty()) return false;
    netlist_ = temporary;
    return TrySaving(netlist_, text);
}

bool RunFiles::IsWaveformFileHeld() const {
    const fs::path file = Beside(".raw");
    return kind_ == RunKind::Schematic && FileExists(file) && !IsWritable(file);
}

/// A name that is no good is still better than none: the engine will report it.
fs::path RunFiles::OutputName(std::string_view extension) {
    const fs::path beside = Beside(extension);
    const bool staysBeside =
        kind_ == RunKind::Netlist || (kind_ == RunKind::Schematic && IsWritable(beside));
    // Asks for a temporary name only when one is needed, since asking creates the directory. A
    // netlist's outputs stay beside it even where they can't be written.
    const fs::path temporary = staysBeside ? fs::path() : Temporary(extension);
    return temporary.empty() ? beside : temporary;
}

void RunFiles::PrepareOutputs() {
    waveforms_ = OutputName(".raw");
    log_ = OutputName(".log");
    // From here on the output names count as this window's, even if the run fails before writing
    // them.
    hasRun_ = true;
}

bool RunFiles::IsDeletable(const fs::path& file) const {
    // The design itself is never deletable, even when an output name leads to the same file.
    return FileExists(file) && !IsSameFile(file, design_);
}

void RunFiles::DeleteNetlistAndLog() {
    const fs::path log = hasRun_ ? log_ : fs::path();
    // The exchange forgets the netlist as it is taken, so that closing the window later does not
    // try to delete it again.
    for (const fs::path& file : {std::exchange(generatedNetlist_, {}), log}) {
        if (IsDeletable(file)) RemoveFile(file);
    }
}

void RunFiles::DeleteWaveforms() {
    if (hasRun_ && IsDeletable(waveforms_)) RemoveFile(waveforms_);
}

void RunFiles::Disown(const fs::path& file) {
    // An empty record means there is nothing to give up, and is not compared with a real file.
    if (!generatedNetlist_.empty() && IsSameFile(file, generatedNetlist_))
        generatedNetlist_.clear();
}

void RunFiles::AutoDeleteFiles() {
    const auto tidy = [this](const fs::path& file, AutoDelete rule, const char* question) {
        // Temporary files are passed over without a question, because they go with their directory
        // at the end.
        if (rule == AutoDelete::No || IsTemporary(file) || !IsDeletable(file)) return;
        if (rule == AutoDelete::Yes || Confirm(fmt::sprintf(question, file.string()))) {
            RemoveFile(file);
        }
    };
    const OperationSettings& rules = settings_.operation;
    tidy(generatedNetlist_, rules.deleteNetFiles, "Delete netlist file\n  \"%s\"?");
    // Files of the same names that were there before belong to somebody else.
    if (hasRun_) {
        tidy(waveforms_, rules.deleteRawFiles, "Delete data file\n  \"%s\"?");
        // A log whose waveforms were temporary is deleted without asking, whatever its own rule
        // says. With waveforms beside the design, the rule for logs applies.
        tidy(log_, IsTemporary(waveforms_) ? AutoDelete::Yes : rules.deleteLogFiles,
             "Delete log file\n  \"%s\"?");
    }
    // Must come last, since IsTemporary needs the directory's path to recognise its files.
    temporary_.reset();
}

}  // namespace vorna
