/*
 * Joins the viewport, the cached sheet picture, the tools and the collaborators into one window.
 * Events go to the tool stack first, and what it leaves goes on to the ordinary handlers. Changes
 * to the viewport pass through MoveViewport, which also refreshes the scroll bars and drops the
 * cached picture, because the picture does not notice a new transform by itself. Changes to the
 * sheet arrive through SheetChanged and end in Refit.
 */
#include "schematic/editor/view/drx_view.h"

#include <QPainter>
#include <QWheelEvent>

#include "base/text.h"
#include "platform/output/clipboard.h"
#include "platform/output/metafile.h"
#include "schematic/editor/view/navigation_tools.h"
#include "schematic/editor/view/view_commands.h"
#include "shell/app_context.h"

namespace vorna {

void ResetAllSchematicModes(AppContext& app) {
    for (CDrxView* view : app.Documents().Views<CDrxView>()) view->CancelEditMode();
}

void HighlightNet(AppContext& app, std::string name) {
    std::string& highlighted = app.Shared<HighlightedNet>().name;
    // CancelEditMode comes here from each window in turn; once the first has cleared the name, the
    // others cause no further redraws.
    if (highlighted == name) return;
    highlighted = std::move(name);
    for (CDrxView* view : app.Documents().Views<CDrxView>()) view->Redraw();
}

CDrxView::CDrxView(CDrxDoc& document)
    : View(document),
      document_(document),
      picture_(document),
      tools_(*this),
      scrollBars_(*this, viewport_, [this] { OnScrollBarMoved(); }) {
    // paintEvent covers the whole widget with the pixmap, so Qt need not clear it first. Without
    // mouse tracking, moves would arrive only while a button is down.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    connect(&document, &CDrxDoc::SheetChanged, this, &CDrxView::Refit);
    BindViewCommands(*this);
    // The extent has to be known before the zoom can be fitted to it.
    viewport_.SetExtent(picture_.ComputeExtent());
    viewport_.ZoomToFit();
}

bool CDrxView::IsActive() const {
    return App().Documents().ActiveView() == this;
}

void CDrxView::MoveViewport(const std::function<void(Viewport&)>& move) {
    move(viewport_);
    scrollBars_.Refresh();
    Redraw();
}

SchematicFont CDrxView::Font() const {
    return {App().Settings().drafting, viewport_.Transform().scale};
}

void CDrxView::Redraw() {
    picture_.Invalidate();
    update();
}

void CDrxView::Refit() {
    // The panels' text comes first, because the extent is computed from its measured width and
    // line count.
    picture_.reports.RebuildVisible();
    MoveViewport([this](Viewport& viewport) { viewport.SetExtent(picture_.ComputeExtent()); });
}

void CDrxView::SetEfficiencyPanelFilled(bool filled) {
    picture_.reports.efficiency.SetFilled(filled);
    Refit();
}

void CDrxView::CancelEditMode() {
    const bool hadTool = tools_.CancelAll();
    for (const auto& collaborator : collaborators_) collaborator->OnEditModeEnded();
    if (!std::exchange(picture_.findText, {}).empty()) Redraw();
    HighlightNet(App(), {});
    // SettleSheet stands first so that it runs in either case; after the || it would be skipped
    // whenever a tool had been active.
    if (SettleSheet(GetSheet()) || hadTool) document_.UpdateNetlist();
}

void CDrxView::OnEscape() {
    for (const auto& collaborator : collaborators_) {
        if (collaborator->OnEscape()) return;
    }
    // Leaving the zoom tool keeps the editing tool beneath it, whereas the other branch ends the
    // modes of all schematic windows.
    if (tools_.NavigationTool<ZoomAreaTool>()) {
        tools_.SetNavigationTool(nullptr);
    } else {
        ResetAllSchematicModes(App());
    }
    Redraw();
}

void CDrxView::OnRightClick(const PointerEvent& event) {
    for (const auto& collaborator : collaborators_) {
        if (collaborator->OnRightClick(event)) return;
    }
    App().Commands().ShowPopup(ContextMenuItems(), mapToGlobal(event.pixel));
}

void CDrxView::OnInitialUpdate() {
    tools_.RepeatPointerMove();
    for (const auto& collaborator : collaborators_) collaborator->OnInitialUpdate();
}

void CDrxView::OnClose() {
    tools_.CancelAll();
    for (const auto& collaborator : collaborators_) collaborator->OnClose();
}

/// The font size and the title blocks decide the bounds; a tool's records must stay where they are.
void CDrxView::OnSettingsChanged() {
    tools_.EditTool() ? Redraw() : document_.TidyAndRefit();
}

void CDrxView::FindNext(const std::string& text) {
    picture_.findText = TrimBlanks(text);
    HighlightNet(App(), picture_.findText == "GND" ? "0" : picture_.findText);
    // HighlightNet does nothing for an unchanged name. Searching "0" and then "GND" highlights net
    // 0 both times, yet the find text differs and must be drawn.
    Redraw();
}

bool CDrxView::CanFind() const {
    return !tools_.EditTool() || !tools_.EditTool()->HasSelection();
}

void CDrxView::PrintPage(QPainter& painter, const QRect& page, int /*pageIndex*/) {
    picture_.Print(painter, page, viewport_);
}

void CDrxView::ShowHiddenAttributeValues() {
    // Makes sure there is a pixmap to draw into, as an invalidated one is null. Redraw in place of
    // update would throw the added values away again.
    SheetPixmap();
    picture_.ShowHiddenAttributeValues(viewport_.Transform());
    update();
}

void CDrxView::CopyBitmapToClipboard() {
    if (!App().Settings().modes.wine) SetClipboardPicture(grab({{}, scrollBars_.UncoveredSize()}));
}

void CDrxView::WriteMetafile() {
    const std::filesystem::path& path = document_.Path();
    ExportMetafile(path.empty() ? document_.Title() : path.string(), rect(),
                   [this](QPainter& painter) {
                       picture_.Draw(painter, viewport_.Transform(), Medium::Metafile);
                   });
}

bool CDrxView::event(QEvent* event) {
    // Paint, resize and wheel events are not the tools' and reach their handlers below through
    // View::event.
    return tools_.HandleEvent(*event) || View::event(event);
}

const QPixmap& CDrxView::SheetPixmap() {
    return picture_.Pixmap(viewport_.Transform(), size(), devicePixelRatio());
}

void CDrxView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, SheetPixmap());
    // Markers lie over the cached sheet and under the tool's overlay, so both can change without
    // the sheet being drawn anew.
    for (const auto& collaborator : collaborators_) collaborator->PaintMarkers(painter);
    SheetPainter overlay(painter, viewport_.Transform(), document_.Model());
    tools_.PaintOverlay(overlay);
}

void CDrxView::resizeEvent(QResizeEvent* /*event*/) {
    MoveViewport([this](Viewport& viewport) { viewport.Resize(size()); });
}

void CDrxView::wheelEvent(QWheelEvent* event) {
    MoveViewport([event](Viewport& viewport) {
        viewport.ZoomByWheel(event->angleDelta().y(), event->modifiers());
    });
    // The zoom puts another sheet point under the resting pointer, which the tool learns only from
    // a repeated move.
    tools_.RepeatPointerMove();
}

void CDrxView::OnScrollBarMoved() {
    if (tools_.NavigationTool<PanTool>()) tools_.SetNavigationTool(nullptr);
    Redraw();
}

}  // namespace vorna
