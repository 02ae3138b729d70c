/*
 * Ties a window that simulates to one waveform window and takes that window from the finished file
 * to live rows and back. BeginRun only requests the live display; the first rows after it make the
 * window read file and log, and later rows are appended directly. Losing the window or discarding
 * rows falls back to the request, so that the next rows read the file again. EndRun switches the
 * display off.
 */
#include "waveform/viewer/results/waveform_feed.h"

#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "shell/app_context.h"

namespace vorna {

CRawDoc* OpenOrReloadWaveforms(AppContext& context, const fs::path& file, WaveformOpening opening) {
    for (CRawDoc* open : context.Documents().All<CRawDoc>()) {
        // A window that has an owner is passed over even if it shows this very file.
        if (open->Owner() || !IsSameFile(open->Dataset().Path(), file)) continue;
        open->SetOwner(opening.owner);
        if (open->ReloadRawFile(file)) return open;
        open->SetOwner(nullptr);
        return nullptr;
    }
    return CRawDoc::Open(context, file, std::move(opening));
}

WaveformFeed::~WaveformFeed() {
    if (document_) document_->SetOwner(nullptr);
}

bool WaveformFeed::Show() {
    if (!document_) {
        OpenWaveformWindow();
    } else if (!document_->ReloadRawFile(files_.Waveforms())) {
        CloseWindow();
    }
    NameWindow();
    return document_;
}

void WaveformFeed::OpenWaveformWindow() {
    SetWaveformDocument(
        OpenOrReloadWaveforms(context_, files_.Waveforms(), {&owner_, initialTraces_, running_}));
    if (document_) context_.Documents().TileHorizontally();
}

/// After the design, whatever temporary name the file may have.
void WaveformFeed::NameWindow() {
    if (!document_ || files_.Design().empty()) return;
    document_->SetTitle(WithExtension(files_.Design(), ".raw").filename().string());
}

void WaveformFeed::CloseWindow() {
    CRawDoc* document = document_;
    // Release clears `document_`, hence the copy. It also cuts the connection before the window is
    // discarded, so its closing is not handled here a second time.
    Release();
    if (document) context_.Documents().Discard(*document);
}

void WaveformFeed::SetWaveformDocument(CRawDoc* document) {
    if (document == document_) return;
    if (document_) {
        document_->disconnect(this);
        document_->SetOwner(nullptr);
        document_->SetRunning(false);
    }
    document_ = document;
    // The new window has had none of the rows, so live display must begin again with a reading of
    // the file.
    if (marching_ == Marching::Live) marching_ = Marching::Requested;
    if (document) {
        document->SetRunning(running_);
        connect(document, &Document::Closing, this, &WaveformFeed::Release);
    }
    emit Changed();
}

void WaveformFeed::BeginRun(bool marching) {
    running_ = true;
    marching_ = marching ? Marching::Requested : Marching::Off;
    if (document_) document_->SetRunning(true);
}

bool WaveformFeed::EndRun() {
    running_ = false;
    if (document_) document_->SetRunning(false);
    const bool wasLive = std::exchange(marching_, Marching::Off) == Marching::Live;
    if (wasLive) document_->RefreshViews();
    return wasLive;
}

void WaveformFeed::SetMarching(bool marching) {
    // A request and a live display both count as marching, so asking again does not throw a live
    // window back to reading the file.
    if (!running_ || marching == IsMarching()) return;
    if (marching_ == Marching::Live) document_->RefreshViews();
    marching_ = marching ? Marching::Requested : Marching::Off;
}

void WaveformFeed::AddStepLine(const std::string& values) {
    if (marching_ == Marching::Live) document_->Steps().AddStepLine(values);
}

void WaveformFeed::AppendRows(std::span<const double> rows) {
    if (marching_ == Marching::Live) {
        document_->OnMarchingUpdate(rows);
    } else if (marching_ == Marching::Requested) {
        // These rows are not appended afterwards: the file that is read now holds them already,
        // and they would appear twice.
        StartMarching();
    }
}

void WaveformFeed::DiscardRows() {
    if (marching_ != Marching::Live) return;
    // Rows appended to the freed arrays would lack all that came before them.
    marching_ = Marching::Requested;
    document_->FreeDatasetArrays();
}

/// The engine is waiting, so the file and the log hold all that it has sent, and no more.
void WaveformFeed::StartMarching() {
    if (!document_) OpenWaveformWindow();
    if (document_) document_->Steps() = ReadStepTable(files_.Log());
    if (document_ && document_->OnMarchingInitialize(files_.Waveforms(), plannedSpan_)) {
        marching_ = Marching::Live;
        NameWindow();
        return;
    }
    // Off and not Requested, or each further batch of rows would try again and bring up the same
    // message.
    marching_ = Marching::Off;
    Ask({"Can't start marching waves", Buttons::Ok, MessageIcon::Error, "Error"});
}

}  // namespace vorna
