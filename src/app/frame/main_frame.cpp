/*
 * Ties the open documents to one window's menus, toolbar, tabs and title. The constructor builds
 * the toolbar and tabs on context_, binds the commands and connects Refresh to changes of the
 * documents and to the event loop. From then on Refresh reads the state of the active document
 * instead of being told what changed. It runs very often, so it rebuilds menus and buttons only
 * for a different layout. The find and print handlers likewise look up the active view when they
 * are called and don't keep it.
 */
#include "app/frame/main_frame.h"

#include <QAbstractEventDispatcher>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/control_panel/preference_dialogs.h"
#include "app/frame/frame_geometry.h"
#include "app/frame/frame_menus.h"
#include "app/frame/mdi_tab_ctrl.h"
#include "platform/commands/command_menu.h"
#include "platform/qt_text.h"
#include "shell/controls/find_dialogs.h"

namespace vorna {
namespace {

constexpr char kFrameTitle[] = "Ambrelune Wendril";
constexpr QSize kToolIconSize(24, 24);

std::vector<std::filesystem::path> DroppedFiles(const QDropEvent& event) {
    std::vector<std::filesystem::path> files;
    // Web links are skipped, so a drag of nothing else yields an empty list, which dragEnterEvent
    // turns down.
    for (const QUrl& url : event.mimeData()->urls()) {
        if (url.isLocalFile()) files.push_back(ToPath(url.toLocalFile()));
    }
    return files;
}

}  // namespace

// context_ must stay declared before toolBar_ and tabs_, which are built from it: members are
// initialized in the order of the class, not of this list.
CMainFrame::CMainFrame(ProfileSettings& settings, const InstallationPaths& paths)
    : context_(*this, settings, paths),
      toolBar_(new CommandToolBar(context_.Commands(), this)),
      tabs_(new MdiTabCtrl(context_.Documents())) {
    setWindowTitle(kFrameTitle);
    setAcceptDrops(true);
    toolBar_->setIconSize(kToolIconSize);
    addToolBar(toolBar_);
    PlaceTabsOverDocuments();

    BindWindowCommands();
    BindPrintCommands();
    // Find stays enabled without a view; FindInActiveView then does nothing.
    Bind(cmd::kFind, [this] { OnEditFind(); }).EnabledWhen([this] {
        const View* view = context_.Documents().ActiveView();
        return !view || view->CanFind();
    });
    Bind(cmd::kControlPanel, [this] { ShowControlPanel(context_); });
    Bind(cmd::kColorPreferences, [this] { ShowColorPreferences(context_); });
    context_.Commands().AddTarget(*this);

    connect(&context_.Documents(), &DocumentManager::DocumentsChanged, this, &CMainFrame::Refresh);
    // Anything may change what is enabled, so the buttons are asked between any two events.
    const QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    connect(events, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::Refresh);
    connect(events, &QAbstractEventDispatcher::awake, this, &CMainFrame::Refresh);
    Refresh();
}

CMainFrame::~CMainFrame() {
    // Qt would cut these connections only in the QObject destructor, when context_ is already
    // gone, and Refresh reads context_. DestroyAll() runs here, while context_, the tabs and the
    // toolbar still exist.
    QAbstractEventDispatcher::instance()->disconnect(this);
    context_.Documents().DestroyAll();
}

void CMainFrame::PlaceTabsOverDocuments() {
    auto* centre = new QWidget;
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(tabs_);
    // takeCentralWidget() hands over the widget already in the centre. It has to come before
    // setCentralWidget(), which would delete that widget.
    column->addWidget(takeCentralWidget());
    setCentralWidget(centre);
}

void CMainFrame::BindWindowCommands() {
    DocumentManager& documents = context_.Documents();
    const auto anyOpen = [&documents] { return documents.ActiveDocument() != nullptr; };
    Bind(cmd::kTileHorizontally, [&] { documents.TileHorizontally(); }).EnabledWhen(anyOpen);
    Bind(cmd::kTileVertically, [&] { documents.TileVertically(); }).EnabledWhen(anyOpen);
    Bind(cmd::kCascade, [&] { documents.Cascade(); }).EnabledWhen(anyOpen);
    Bind(cmd::kCloseEverything, [&] { documents.CloseEverything(); }).EnabledWhen(anyOpen);
    BindToggle(cmd::kWindowTabs, context_.Settings().windowTabs, [this] { tabs_->UpdateTabs(); });
}

void CMainFrame::BindPrintCommands() {
    const auto canPrint = [this] { return ActivePrintable() != nullptr; };
    // Both print and preview dereference ActivePrintable() unchecked, so they may run only while
    // canPrint holds.
    const auto print = [this] { printing_.Print(*ActivePrintable(), ActiveTitle()); };
    const auto preview = [this] {
        tabs_->SetPreviewMode(true);
        printing_.Preview(*ActivePrintable(), ActiveTitle(), context_.Settings().previewPages);
        tabs_->SetPreviewMode(false);
    };
    Bind(cmd::kPrint, print).EnabledWhen(canPrint);
    Bind(cmd::kPrintPreview, preview).EnabledWhen(canPrint);
    Bind(cmd::kPrintSetup, [this] { printing_.RunSetupDialog(); });
    BindToggle(cmd::kPrintMonochrome, context_.Settings().monochromePrinting);
}

/// Opens the find dialog, or repeats its search if it is open.
void CMainFrame::OnEditFind() {
    if (!findDialog_) {
        findDialog_ = new FrameFindDialog(this);
        connect(findDialog_, &FrameFindDialog::FindRequested, this, &CMainFrame::FindInActiveView);
    }
    if (findDialog_->isVisible()) return FindInActiveView(findDialog_->Text());
    findDialog_->SetText(findDialog_->Text());
    findDialog_->show();
}

void CMainFrame::FindInActiveView(const QString& text) {
    View* view = context_.Documents().ActiveView();
    if (view && !text.isEmpty()) view->FindNext(ToLatin1(text));
}

Printable* CMainFrame::ActivePrintable() const {
    // Null without an active view as well as for a view that isn't Printable, since dynamic_cast
    // passes a null pointer through.
    return dynamic_cast<Printable*>(context_.Documents().ActiveView());
}

QString CMainFrame::ActiveTitle() const {
    const Document* document = context_.Documents().ActiveDocument();
    return document ? DisplayText(document->Title()) : QString();
}

void CMainFrame::ShowAtStart(bool largeFrame, bool maximized) {
    const FramePlacement placement =
        InitialPlacement(context_.Settings().windowRectangle, screen()->size(), largeFrame);
    // Set before a maximized show too, as this is the place the frame returns to when restored. If
    // kMaximized was saved and largeFrame is off, a 1920 by 1080 screen gives 960 by 540 at (480,
    // 270).
    setGeometry(placement.rectangle);
    Refresh();
    if (maximized || placement.maximized) {
        showMaximized();
    } else {
        show();
    }
}

void CMainFrame::Refresh() {
    const Document* active = context_.Documents().ActiveDocument();
    const WindowLayout& layout = active ? active->Template().layout : emptyLayout_;
    // Layouts are compared by address. shownLayout_ starts as null, so the first call builds the
    // menus, and emptyLayout_ is a member so that the state without documents has a lasting
    // address.
    if (&layout != shownLayout_) ShowLayout(layout);
    toolBar_->Refresh();
    ShowTitle();
}

/// Set on the native window, because Qt keeps rewriting the widget's own title around maximised
/// document windows.
void CMainFrame::ShowTitle() {
    const QString document = ActiveTitle();
    const QString title = document.isEmpty() ? kFrameTitle : kFrameTitle + (" - " + document);
    // Setting a title wakes the event loop, and so this function: never set the same one again.
    if (windowHandle() && windowHandle()->title() != title) windowHandle()->setTitle(title);
}

void CMainFrame::ShowLayout(const WindowLayout& layout) {
    shownLayout_ = &layout;
    toolBar_->SetItems(ToolBarItems(layout));
    ReplaceMenus(*menuBar(), MenuBarItems(layout, context_), context_.Commands());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // If this fails, the frame stays open and the saved rectangle is left as it was.
    if (!context_.Documents().CloseAllOrNone()) return event->ignore();
    // A frame that was never shown, as in an update from the command line, keeps the last place.
    if (isVisible()) context_.Settings().windowRectangle = RectangleToSave(*this);
}

/// Document windows have their own menus, or none.
void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
    const QWidget* ground = context_.Documents().Area().viewport();
    if (ground->childAt(ground->mapFromGlobal(event->globalPos()))) return;
    context_.Commands().ShowPopup(FramePopupItems(context_), event->globalPos());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFiles(*event).empty()) return;
    // A copy lets the source keep its files; after a move it might delete them.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

/// The files are opened afterwards, so that the program they came from is not kept waiting.
void CMainFrame::dropEvent(QDropEvent* event) {
    // The list is taken now, because the event is gone when the timer fires. With this as context,
    // the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this, files = DroppedFiles(*event)] {
        for (const std::filesystem::path& file : files) context_.OpenDocumentFile(file);
    });
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace vorna
