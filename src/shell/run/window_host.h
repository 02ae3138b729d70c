/// The engine's host for a run that a window started. It lives on both sides of a GuiLink: the
/// engine calls it on its own thread, and it passes each call on to the GUI thread.
#pragma once

#include <QPointer>
#include <set>

#include "base/text.h"
#include "engine/api/engine_host.h"
#include "engine/api/run_control.h"
#include "platform/dialogs/messages.h"
#include "settings/profile_settings.h"
#include "shell/run/gui_link.h"
#include "shell/run/run_client.h"
#include "shell/run/select_saved_waveforms_dialog.h"

namespace vorna {

class AppContext;

using ModelNames = std::set<std::string, LessNoCase>;

/// Always held by a shared pointer: a box that is open keeps it alive after its run was abandoned.
class WindowHost final : public EngineHost, public std::enable_shared_from_this<WindowHost> {
public:
    /// `acknowledged` holds the preliminary models that the user wants no more warnings about.
    WindowHost(AppContext& context, RunClient& client, ModelNames& acknowledged,
               std::filesystem::path netlist);

    // For either thread.

    RunControl& Control() { return control_; }
    GuiLink& Link() { return *link_; }

    // For the GUI thread.

    /// Asks the engine to stop, and cancels whatever it is waiting for.
    void Halt();
    SelectSavedWaveformsDialog* SaveNodeDialog() const { return saveNodeDialog_; }

    // For the engine's thread.

    std::optional<std::filesystem::path> DownloadIncludeUrl(const std::string& name,
                                                            const std::filesystem::path& directory,
                                                            RunLog& log) override;
    bool WarnMissingModel(const std::string& model, const std::string& message) override;
    bool WarnTimeDomainModel(const std::string& model, const std::string& analysis) override;
    void WarnPreliminaryModel(const std::string& model) override;
    bool WarnTempDcSweep() override;
    bool ContinueAfterTinyStep(const std::string& reason) override;
    bool SelectSavedWaveforms(std::vector<SaveNodeEntry>& entries,
                              const std::string& note) override;

    void ShowStatus(const std::string& text) override;
    void ShowSplash(const std::string& text) override;
    void BeginStep(std::size_t index, std::size_t count, const std::string& values) override;

    /// The rows are always taken, since the user may start the live display at any time.
    bool BeginLiveWaveforms(const LiveWaveforms& waveforms) override;
    void AppendLiveRows(std::span<const double> rows) override;
    void DiscardLiveRows(double offset) override;
    void CloseChartWindow() override;
    void NoteBackannotation(RunLog& log) override;
    void BackAnnotate(RawDataset& dataset) override;
    void ShowFrequencyResponse(const std::filesystem::path& file,
                               const std::vector<std::string>& traces) override;

private:
    class DownloadListener;
    using SaveChoice = std::optional<std::vector<SaveNodeEntry>>;

    /// Waits for a modal question, which returns the user's consent. Throws `RunHalted`.
    bool AskModally(std::function<bool()> question);
    bool AskUser(const Message& message);
    void OpenSaveNodeDialog(std::vector<SaveNodeEntry> entries, const std::string& note,
                            const GuiLink::Reply<SaveChoice>& reply);

    RunControl control_;
    const std::shared_ptr<GuiLink> link_ = std::make_shared<GuiLink>();
    const RunKind kind_;
    const std::filesystem::path netlist_;
    const InternetSettings internet_;

    // Only the GUI thread touches these.
    AppContext& context_;
    RunClient& client_;
    ModelNames& acknowledged_;
    QPointer<SelectSavedWaveformsDialog> saveNodeDialog_;
    bool modalQuestionOpen_ = false;
};

}  // namespace vorna
