/*
 * Ties a waveform file to its plot view: it reads the dataset, takes in rows while a simulation
 * runs, and answers requests from schematics. Full reads go through `Read`, which replaces the
 * content of the dataset; the callers then tell the view to rebind its traces. During a run
 * `OnMarchingInitialize` comes first and `OnMarchingUpdate` then adds rows. Closing aborts a
 * simulation that still runs and may delete a generated FFT file.
 */
#include "waveform/viewer/raw_doc.h"

#include "base/path.h"
#include "platform/artwork.h"
#include "platform/dialogs/messages.h"
#include "platform/documents/child_frame.h"
#include "shell/app_context.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/model/commands/trace_commands.h"
#include "waveform/viewer/raw_view.h"
#include "waveform/viewer/results/value_listing.h"

namespace vorna {

CRawDoc::CRawDoc(AppContext& context) : context_(context) {}

CRawDoc::~CRawDoc() = default;

CRawDoc* CRawDoc::Open(AppContext& context, const fs::path& path, WaveformOpening opening) {
    const auto prepare = [&opening](Document& made) {
        auto& document = static_cast<CRawDoc&>(made);
        // Moves the opening out of the argument of `Open`, so `prepare` can serve one document.
        document.opening_ = std::move(opening);
        document.openedByUser_ = false;
    };
    return static_cast<CRawDoc*>(context.Documents().Open(*context.Template(TemplateId::Waveform),
                                                          path, AddToRecent::No, prepare));
}

CRawView& CRawDoc::PlotView() const {
    return static_cast<CRawView&>(GetView());
}

std::unique_ptr<View> CRawDoc::CreateView() {
    return std::make_unique<CRawView>(*this);
}

// Reading.

void CRawDoc::Read(const fs::path& path) {
    const WaitCursor waiting;
    // Read into a separate object, so that a file that cannot be read throws before the present
    // dataset is touched.
    RawDataset fresh(path);
    if (Owner()) Owner()->AnnotateSubcircuitPins(fresh);
    // An existing dataset is assigned to and not replaced, so references to the object stay valid.
    if (dataset_) {
        *dataset_ = std::move(fresh);
    } else {
        dataset_ = std::make_unique<RawDataset>(std::move(fresh));
    }
    // The step table comes from the log beside the data and is left alone during a run. Data
    // without steps gets an empty table.
    if (!IsRunning()) {
        const bool stepped = dataset_->Header().flags.stepped;
        steps_ = stepped ? ReadStepTable(WithExtension(path, ".log")) : StepTable();
    }
}

bool CRawDoc::TryRead(const fs::path& path) {
    try {
        Read(path);
        return true;
    } catch (const WaveformError&) {
        // Other exceptions pass through to the caller.
        return false;
    }
}

/// A result with nothing to plot gets a listing in place of a window.
bool CRawDoc::OnOpenDocument(const fs::path& path) {
    try {
        Read(path);
        if (dataset_->Header().HasAbscissa()) return true;
        ShowTextListing(ValueListing(*dataset_));
        return false;
    } catch (const WaveformError& error) {
        ShowMessage(error.what());
        return false;
    }
}

bool CRawDoc::ReloadRawFile(const fs::path& path, const fs::path& shownPath) {
    if (!TryRead(path)) return false;
    // The data may come from another file than the one that the document goes by; the path changes
    // after a successful read.
    if (!shownPath.empty()) SetPath(shownPath, AddToRecent::No);
    PlotView().RebindPaneTraces(DataUpdate::Finished);
    return true;
}

// Live rows.

bool CRawDoc::OnMarchingInitialize(const fs::path& path, double plannedSpan) {
    if (!TryRead(path)) return false;
    // Set before the rebinding, so that the view finds the new span.
    PlotView().Plot().SetPlannedSpan(plannedSpan);
    PlotView().RebindPaneTraces(DataUpdate::LiveStarted);
    return true;
}

void CRawDoc::OnMarchingUpdate(std::span<const double> rows) {
    // Needs a dataset from an earlier successful read. The rows must be in it before the view
    // extends its traces.
    dataset_->AppendRows(rows);
    PlotView().ExtendMarchingTraces();
}

void CRawDoc::FreeDatasetArrays() {
    dataset_->Clear();
    PlotView().RebindPaneTraces(DataUpdate::LiveStarted);
}

void CRawDoc::RefreshViews() {
    PlotView().RefreshAfterDocumentUpdate(DataUpdate::Finished);
}

// For schematics.

bool CRawDoc::HasTrace(std::string_view name) const {
    // A dataset that has variables but no rows yet counts as having no trace.
    return dataset_->RowCount() > 0 && dataset_->FindVariable(name);
}

bool CRawDoc::AddProbeTrace(std::string_view text, ProbeAction action) {
    PlotModel& plot = PlotView().Plot();
    // Turned down before anything changes if the text makes no trace. Later the result is true
    // even if `ProbeTrace` gives no cause to redraw.
    if (!plot.Data().HasRows() || !plot.ActivePane().MakeTrace(text)) return false;
    const bool autorange = context_.Settings().waveforms.autoranging;
    if (ProbeTrace(plot, text, action == ProbeAction::Remove, autorange)) PlotView().Redraw();
    return true;
}

void CRawDoc::PickVisibleTraces() {
    RestoreFrame();
    PlotView().Execute(cmd::kVisibleTraces);
}

void CRawDoc::AutorangeY() {
    RestoreFrame();
    PlotView().RefreshAfterDocumentUpdate(DataUpdate::Reread);
}

void CRawDoc::RestoreFrame() const {
    if (CChildFrame* frame = GetView().Frame(); frame->isMinimized()) frame->showNormal();
}

void CRawDoc::ReloadPlotSettings() {
    PlotView().Execute(cmd::plot::kReloadSettings);
}

// Closing.

void CRawDoc::OnCloseDocument() {
    if (IsRunning() && Owner()) Owner()->AbortSimulation();
    if (opening_.generatedFft) OfferToDeleteFftFile();
}

void CRawDoc::OfferToDeleteFftFile() const {
    const AutoDelete rule = context_.Settings().operation.deleteFftFiles;
    // No keeps the file and Yes deletes it unasked; any other rule asks the user. A file that is
    // already gone raises no question.
    if (rule == AutoDelete::No || !FileExists(Path())) return;
    if (rule == AutoDelete::Yes ||
        Confirm(fmt::sprintf("Delete FFT file\n  \"%s\"?", Path().string()))) {
        // Takes up a failure to delete, which would otherwise throw while the document closes.
        std::error_code ignored;
        fs::remove(Path(), ignored);
    }
}

}  // namespace vorna
