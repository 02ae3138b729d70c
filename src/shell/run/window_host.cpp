/*
 * Carries the engine's questions and reports across a GuiLink to the GUI thread, where they become
 * message boxes, status texts and calls on the RunClient. A question goes through Await, and
 * ThrowIfHalted runs before its answer is used, so that a halt does not pass for a refusal. Halt
 * works from the other side: it raises the flag and then rejects the box that is open, which
 * produces the reply the engine is waiting for.
 */
#include "shell/run/window_host.h"

#include <QApplication>

#include "shell/app_context.h"
#include "shell/http_client.h"
#include "shell/run/engine_questions.h"
#include "update/online/include_download.h"

namespace vorna {
namespace {

constexpr std::chrono::milliseconds kSplashTime(2000);

}  // namespace

class WindowHost::DownloadListener final : public UpdateListener {
public:
    explicit DownloadListener(WindowHost& host) : host_(host) {}

    void ShowProgress(const std::string& text) override { host_.ShowStatus(text); }
    void ShowMessage(const std::string& text) override { host_.AskUser({text}); }
    bool AskRetry(const std::string& title, const std::string& text) override {
        return host_.AskUser({text, Buttons::RetryCancel, MessageIcon::Error, title});
    }
    bool IsCancelled() const override { return host_.control_.haltRequest; }

private:
    WindowHost& host_;
};

// kind_ and internet_ are declared ahead of client_ and context_, so they are set from the
// parameters and not from those members. The internet settings are copied, so that a download on
// the engine's thread does not read the settings that belong to the GUI thread.
WindowHost::WindowHost(AppContext& context, RunClient& client, ModelNames& acknowledged,
                       std::filesystem::path netlist)
    : kind_(client.Kind()),
      netlist_(std::move(netlist)),
      internet_(context.Settings().internet),
      context_(context),
      client_(client),
      acknowledged_(acknowledged) {}

void WindowHost::Halt() {
    // Raised before anything is rejected: a question still on its way to the GUI thread sees the
    // flag and does not open.
    control_.haltRequest = true;
    control_.pauseRequest = false;
    if (saveNodeDialog_) saveNodeDialog_->reject();
    // Without this test the active modal widget could be a dialog that has nothing to do with the
    // run.
    if (!modalQuestionOpen_) return;
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
}

bool WindowHost::AskModally(std::function<bool()> question) {
    // The lambda's own shared pointer keeps the host alive while the box is open, which is why a
    // question may capture `this`.
    const std::optional<bool> consent = link_->Await<bool>(
        [host = shared_from_this(), question = std::move(question)](const auto& reply) {
            host->modalQuestionOpen_ = true;
            const bool answer = !host->control_.haltRequest && question();
            host->modalQuestionOpen_ = false;
            reply(answer);
        });
    control_.ThrowIfHalted();
    // No reply at all counts as a no.
    return consent.value_or(false);
}

bool WindowHost::AskUser(const Message& message) {
    return AskModally([message] {
        const Answer answer = Ask(message);
        return answer == Answer::Ok || answer == Answer::Yes;
    });
}

std::optional<std::filesystem::path> WindowHost::DownloadIncludeUrl(
    const std::string& name, const std::filesystem::path& directory, RunLog& log) {
    QtHttpClient http(internet_);
    DownloadListener listener(*this);
    // The namespace is spelled out because the member of the same name hides the free function.
    // For the netlist /a/amp.cir and the directory /b, the second argument is /b/amp.cir.
    auto file =
        vorna::DownloadIncludeUrl(name, directory / netlist_.filename(), http, listener, log);
    // A download that ended because of a halt must not reach the engine as a file that was not
    // found.
    control_.ThrowIfHalted();
    return file;
}

bool WindowHost::WarnMissingModel(const std::string& model, const std::string& message) {
    return AskUser(MissingModelQuestion(model, message));
}

bool WindowHost::WarnTimeDomainModel(const std::string& model, const std::string& analysis) {
    return AskUser(TimeDomainQuestion(model, analysis));
}

bool WindowHost::WarnTempDcSweep() {
    return AskUser(DcTempQuestion());
}

bool WindowHost::ContinueAfterTinyStep(const std::string& reason) {
    return AskUser(TinyStepQuestion(reason));
}

/// From a netlist the user silences the warning for one model, from a schematic for all.
void WindowHost::WarnPreliminaryModel(const std::string& model) {
    // The setting and the acknowledged names are read inside the question, on the GUI thread. The
    // returned true carries no answer; AskModally serves here for its wait and for its throw after
    // a halt.
    AskModally([this, model] {
        bool& neverWarn = context_.Settings().operation.noPreliminaryModelWarning;
        if (!neverWarn && !acknowledged_.contains(model) && RunPreliminaryWarningDialog(model)) {
            acknowledged_.insert(model);
            // This writes to the settings themselves, through the reference. A netlist run stores
            // false and relies on the model's name alone.
            neverWarn = kind_ != RunKind::Netlist;
        }
        return true;
    });
}

bool WindowHost::SelectSavedWaveforms(std::vector<SaveNodeEntry>& entries,
                                      const std::string& note) {
    // Await yields an optional around the user's own optional, and value_or folds a missing reply
    // into a cancelled dialog. `entries` is overwritten only when the user accepts.
    const SaveChoice choice = link_
                                  ->Await<SaveChoice>([this, entries, note](const auto& reply) {
                                      OpenSaveNodeDialog(entries, note, reply);
                                  })
                                  .value_or(std::nullopt);
    control_.ThrowIfHalted();
    if (choice) entries = *choice;
    return choice.has_value();
}

/// Over a schematic it is modeless, so that nodes can be picked by clicking on them.
void WindowHost::OpenSaveNodeDialog(std::vector<SaveNodeEntry> entries, const std::string& note,
                                    const GuiLink::Reply<SaveChoice>& reply) {
    // A halt may have come after the engine asked but before any dialog existed for Halt to
    // reject, so the reply is given here.
    if (control_.haltRequest) return reply(std::nullopt);
    auto* dialog = new SelectSavedWaveformsDialog(std::move(entries), note, client_.Window());
    saveNodeDialog_ = dialog;
    // The dialog can still be read after deleteLater, which deletes it only once control is back
    // in the event loop.
    QObject::connect(
        dialog, &QDialog::finished, [host = shared_from_this(), dialog, reply](int code) {
            host->saveNodeDialog_ = nullptr;
            dialog->deleteLater();
            reply(code == QDialog::Accepted ? SaveChoice(dialog->Entries()) : std::nullopt);
        });
    dialog->setModal(kind_ == RunKind::Netlist);
    dialog->show();
}

void WindowHost::ShowStatus(const std::string& text) {
    link_->Post([this, text] { context_.Status().ShowStatusText(text); });
}

void WindowHost::ShowSplash(const std::string& text) {
    link_->Post([this, text] { context_.ShowBusyWindow(text, kSplashTime); });
}

void WindowHost::BeginStep(std::size_t index, std::size_t count, const std::string& values) {
    // The index counts from 0 and the display from 1: index 1 of 3 shows as run 2/3. The counter
    // is set before the client hears of the step, so a text it shows then has the new number.
    link_->Post([this, index, count, values] {
        context_.Status().SetSteppedRun(static_cast<int>(index + 1), static_cast<int>(count));
        client_.BeginStep(values);
    });
}

bool WindowHost::BeginLiveWaveforms(const LiveWaveforms& waveforms) {
    link_->Post([this, span = waveforms.abscissaSpan] { client_.SetPlannedSpan(span); });
    return true;
}

void WindowHost::AppendLiveRows(std::span<const double> rows) {
    // The span refers to the caller's buffer, so the task is given rows of its own.
    link_->Call(
        [this, copy = std::vector(rows.begin(), rows.end())] { client_.AppendLiveRows(copy); });
}

void WindowHost::DiscardLiveRows(double /*offset*/) {
    link_->Post([this] { client_.DiscardLiveRows(); });
}

void WindowHost::CloseChartWindow() {
    link_->Post([this] { client_.CloseChartWindow(); });
}

void WindowHost::NoteBackannotation(RunLog& log) {
    if (kind_ != RunKind::Netlist) return;
    log.LogPrintf("SPICE directive \".backanno\" has no meaning for netlists.\n");
}

void WindowHost::BackAnnotate(RawDataset& dataset) {
    // The dataset goes by reference, which relies on Call not returning before the client is done
    // with it.
    link_->Call([this, &dataset] { client_.BackAnnotate(dataset); });
}

void WindowHost::ShowFrequencyResponse(const std::filesystem::path& file,
                                       const std::vector<std::string>& traces) {
    link_->Call([this, file, traces] { client_.ShowFrequencyResponse(file, traces); });
}

}  // namespace vorna
