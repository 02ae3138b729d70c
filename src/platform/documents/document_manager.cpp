/*
 * Creates, opens, activates, arranges and closes the documents in an MDI area. New and Open build
 * a document with Create, let it fill itself and pass it to ShowInWindow, where a CChildFrame
 * takes ownership while the manager keeps plain pointers. SetActive keeps active_ in step with
 * activationOrder_, which runs from the least to the most recently used. Discard removes a
 * document from these lists first and has its frame deleted later; it does not ask the user,
 * unlike Document::Close.
 */
#include "platform/documents/document_manager.h"

#include <QMdiArea>
#include <QPointer>
#include <algorithm>
#include <ranges>

#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "platform/documents/child_frame.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

/// Qt puts a new window where it overlaps the others least, which can be partly outside the area;
/// it is moved back in, as far as it fits.
void KeepInside(QWidget& frame, const QSize& area) {
    // In an area 800 wide, a frame 600 wide at x = 300 moves to 200. For a frame 900 wide, max
    // turns the limit of -100 into 0, because clamp needs an upper bound no lower than the lower
    // one.
    const int x = std::clamp(frame.x(), 0, std::max(area.width() - frame.width(), 0));
    const int y = std::clamp(frame.y(), 0, std::max(area.height() - frame.height(), 0));
    frame.move(x, y);
}

}  // namespace

void ShowFileNotFound(const fs::path& path) {
    // The path is an argument, not part of the format, so a percent sign in it does no harm.
    ShowMessage("%s\nFile not found.\nPlease verify the correct filename was given.",
                path.string());
}

DocumentManager::DocumentManager(QMdiArea& area, ProfileSettings& settings)
    : area_(area), settings_(settings) {
    // Qt also reports "no window" whenever the program loses the focus; that changes nothing here.
    connect(&area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (!window) return;
        // The cast relies on the area holding no other kind of window than CChildFrame.
        Document* document = &static_cast<CChildFrame*>(window)->GetDocument();
        // A discarded frame exists until the event loop deletes it, and must not become active
        // again.
        if (IsOpen(document)) SetActive(document);
    });
}

DocumentManager::~DocumentManager() {
    DestroyAll();
}

void DocumentManager::DestroyAll() {
    while (!documents_.empty()) Discard(*documents_.back());
    // Discard only schedules the frames for deletion. Deleting them here destroys the documents at
    // once, while the manager they point to still exists.
    qDeleteAll(area_.findChildren<QMdiSubWindow*>());
}

std::unique_ptr<Document> DocumentManager::Create(const DocumentTemplate& kind,
                                                  const Preparation& prepare) {
    std::unique_ptr<Document> document = kind.createDocument();
    // Both pointers are set before prepare and the document's own hooks run, so that these can use
    // Template() and Manager().
    document->template_ = &kind;
    document->manager_ = this;
    if (prepare) prepare(*document);
    return document;
}

Document* DocumentManager::New(const DocumentTemplate& kind, const fs::path& path,
                               const Preparation& prepare) {
    std::unique_ptr<Document> document = Create(kind, prepare);
    // After a failure the unique_ptr deletes the document; no window or list entry exists yet.
    if (!document->OnNewDocument()) return nullptr;
    if (!path.empty()) {
        document->SetPath(path, AddToRecent::No);
    } else if (document->Title().empty()) {
        // Each kind counts for itself: "Plan" gives "Plan1", then "Plan2". A title set by prepare
        // or OnNewDocument is kept and uses up no number.
        document->SetTitle(kind.documentName + std::to_string(++untitledCounts_[&kind]));
    }
    return ShowInWindow(std::move(document));
}

Document* DocumentManager::Open(const DocumentTemplate& kind, const fs::path& path,
                                AddToRecent recent, const Preparation& prepare) {
    if (!FileExists(path)) {
        ShowFileNotFound(path);
        return nullptr;
    }
    // Normalised as in SetPath, so OnOpenDocument sees the same path that the document will hold.
    const fs::path fullPath = fs::absolute(path).lexically_normal();
    std::unique_ptr<Document> document = Create(kind, prepare);
    if (!document->OnOpenDocument(fullPath)) return nullptr;
    // Only after a successful read, so a file that failed to load does not enter the recent files.
    document->SetPath(fullPath, recent);
    return ShowInWindow(std::move(document));
}

Document* DocumentManager::OpenOrActivate(const DocumentTemplate& kind, const fs::path& path,
                                          AddToRecent recent) {
    Document* document = FindOpenDocument(kind, path);
    if (!document) return Open(kind, path, recent);
    Activate(*document);
    return document;
}

Document* DocumentManager::ShowInWindow(std::unique_ptr<Document> owned) {
    Document* document = owned.get();
    std::unique_ptr<View> view = document->CreateView();
    document->view_ = view.get();
    auto* frame = new CChildFrame(std::move(owned), std::move(view));
    // Must precede the showing of the frame: the activation handler ignores documents that are not
    // in the list.
    documents_.push_back(document);
    connect(document, &Document::TitleChanged, this, &DocumentManager::DocumentsChanged);

    // Decided before the frame is added, since showing it can already change active_.
    const bool maximize =
        IsSingleDocumentOpen() || (active_ && ActiveView()->Frame()->isMaximized());
    area_.addSubWindow(frame);
    frame->resize(area_.viewport()->size() * 3 / 4);
    if (maximize) {
        frame->showMaximized();
    } else {
        frame->show();
        KeepInside(*frame, area_.viewport()->size());
    }
    Activate(*document);
    document->GetView().OnInitialUpdate();
    // OnInitialUpdate may have closed the document, so the caller gets null instead of a pointer
    // about to become invalid.
    return IsOpen(document) ? document : nullptr;
}

Document* DocumentManager::FindOpenDocument(const DocumentTemplate& kind,
                                            const fs::path& path) const {
    const auto found = std::ranges::find_if(documents_, [&](const Document* document) {
        // Kinds are compared by address, so the same template object must be passed each time, not
        // a copy.
        return &document->Template() == &kind && IsSameFile(document->Path(), path);
    });
    return found == documents_.end() ? nullptr : *found;
}

Document* DocumentManager::FindOpenDocumentAnyTemplate(const fs::path& path) const {
    const auto found = std::ranges::find_if(
        documents_, [&](const Document* document) { return IsSameFile(document->Path(), path); });
    return found == documents_.end() ? nullptr : *found;
}

bool DocumentManager::IsOpen(const Document* document) const {
    return std::ranges::find(documents_, document) != documents_.end();
}

void DocumentManager::Activate(Document& document) {
    CChildFrame* frame = document.GetView().Frame();
    if (frame->isMinimized()) frame->showNormal();
    area_.setActiveSubWindow(frame);
    document.GetView().setFocus();
    // The area's signal may already have done this; SetActive then returns at once. Calling it
    // here makes the result independent of the signal.
    SetActive(&document);
}

void DocumentManager::SetActive(Document* document) {
    if (document == active_) return;
    // active_ changes before either view is told, so code called from OnActivate sees the new
    // document.
    if (Document* previous = std::exchange(active_, document))
        previous->GetView().OnActivate(false);
    if (document) {
        // Moves the document to the end: with A, B, C in the list, activating A gives B, C, A.
        std::erase(activationOrder_, document);
        activationOrder_.push_back(document);
        document->GetView().OnActivate(true);
    }
    emit DocumentsChanged();
}

void DocumentManager::Discard(Document& document) {
    // A second call for the same document, perhaps from one of the hooks below, ends here.
    if (std::erase(documents_, &document) == 0) return;
    std::erase(activationOrder_, &document);
    // The most recently used of the remaining documents takes over. SetActive still tells the old
    // view, which therefore must exist at this point.
    if (active_ == &document)
        SetActive(activationOrder_.empty() ? nullptr : activationOrder_.back());

    document.GetView().OnClose();
    document.OnCloseDocument();
    emit document.Closing();

    // Handing over while the window is still there lets its successor inherit a maximised state.
    if (active_) area_.setActiveSubWindow(ActiveView()->Frame());
    CChildFrame* frame = document.GetView().Frame();
    if (frame->isMaximized()) frame->showNormal();
    frame->hide();
    // The call may come from this frame's own closeEvent or from a command of the document, so
    // neither may be deleted before control returns to the event loop.
    frame->deleteLater();
    if (active_) ActiveView()->setFocus();
    emit DocumentsChanged();
}

// Closing one document may close others, hence the copies of the list and the tests.
void DocumentManager::CloseEverything() {
    for (Document* document : All()) {
        if (IsOpen(document)) document->Close();
    }
}

bool DocumentManager::CloseAllOrNone() {
    // Nothing is discarded until every document has agreed. Cancelling at the third of three
    // leaves all open, though the first two may have been saved by then.
    for (Document* document : All()) {
        if (IsOpen(document) && !document->SaveModified()) return false;
    }
    while (!documents_.empty()) Discard(*documents_.front());
    return true;
}

void DocumentManager::TileHorizontally() {
    // The strips are horizontal, so they are stacked from top to bottom.
    Tile(Qt::Vertical);
}

void DocumentManager::TileVertically() {
    Tile(Qt::Horizontal);
}

void DocumentManager::Tile(Qt::Orientation stacking) {
    std::vector<CChildFrame*> frames;
    // The most recently used window comes first, at the top or on the left.
    for (const Document* document : activationOrder_ | std::views::reverse) {
        CChildFrame* frame = document->GetView().Frame();
        if (!frame->isMinimized()) frames.push_back(frame);
    }
    // Restoring windows can activate others, so the present one is remembered; QPointer turns null
    // if it is deleted meanwhile.
    const QPointer<Document> active = active_;
    const QSize whole = area_.maximumViewportSize();
    const int count = static_cast<int>(frames.size());
    const int extent = stacking == Qt::Vertical ? whole.height() : whole.width();
    for (int index = 0; index < count; ++index) {
        // Both ends are rounded the same way, so the strips meet without gaps: 100 pixels for
        // three windows give starts of 0, 33 and 66 and lengths of 33, 33 and 34. With no windows
        // the loop never divides.
        const int start = extent * index / count;
        const int length = extent * (index + 1) / count - start;
        if (frames[index]->isMaximized()) frames[index]->showNormal();
        frames[index]->setGeometry(stacking == Qt::Vertical
                                       ? QRect(0, start, whole.width(), length)
                                       : QRect(start, 0, length, whole.height()));
    }
    // Activate would restore a minimised window, which tiling leaves alone.
    if (active && !active->GetView().Frame()->isMinimized()) Activate(*active);
}

void DocumentManager::Cascade() {
    constexpr int kStep = 28;
    constexpr int kStepsPerRound = 6;
    const QSize size = area_.maximumViewportSize() * 3 / 4;
    int index = 0;
    // A copy, because showNormal can activate a window and so reorder the list.
    for (const Document* document : std::vector(activationOrder_)) {
        CChildFrame* frame = document->GetView().Frame();
        if (frame->isMinimized()) continue;
        if (frame->isMaximized()) frame->showNormal();
        // Offsets run 0, 28, 56, 84, 112, 140 and start again at 0. Minimised windows use up no
        // step.
        const int offset = kStep * (index++ % kStepsPerRound);
        frame->setGeometry({QPoint(offset, offset), size});
        // The list ends with the most recently used window, which thus comes out on top.
        frame->raise();
    }
}

void DocumentManager::AddRecentFile(const fs::path& path) {
    std::vector<fs::path>& recent = settings_.recentFiles;
    const fs::path added = path;  // `path` may lie in the list.
    // A file already listed moves to the front instead of appearing twice.
    RemoveRecentFile(added);
    recent.insert(recent.begin(), added);
    // The list has grown by at most one entry, so dropping one keeps it within the limit.
    if (recent.size() > ProfileSettings::kMaxRecentFiles) recent.pop_back();
}

void DocumentManager::RemoveRecentFile(const fs::path& path) {
    // The lambda captures a copy, because path may refer to an element that erase_if overwrites
    // while it shifts the rest.
    std::erase_if(settings_.recentFiles,
                  [path](const fs::path& recent) { return IsSameFile(recent, path); });
}

}  // namespace vorna
