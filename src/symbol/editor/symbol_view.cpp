/*
 * Shows a symbol scaled to its window and turns mouse, keys and commands into edits. Mouse
 * positions are converted to sheet units through Transform() and handed to the edit session, which
 * works on the document's symbol and reports changes back through Changed(). Menu commands either
 * pick a session mode or run a dialog whose result is written to the symbol. Painting has two
 * layers: the items at rest, kept as a pixmap while something is carried, and on top of them
 * whatever depends on the mouse. Zoom and scroll are view state, and the hidden or visible scroll
 * bars hold the scroll position's limits.
 */
#include "symbol/editor/symbol_view.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include "base/numeric.h"
#include "base/path.h"
#include "base/text.h"
#include "platform/artwork.h"
#include "platform/commands/standard_commands.h"
#include "platform/dialogs/messages.h"
#include "platform/output/clipboard.h"
#include "platform/qt_text.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/library/file_search.h"
#include "shell/app_context.h"
#include "shell/status_line.h"
#include "symbol/attributes/symbol_attribute_dialogs.h"
#include "symbol/dialogs/justified_text_dialogs.h"
#include "symbol/dialogs/line_style_dialog.h"
#include "symbol/editor/item_edits.h"
#include "symbol/editor/pin_dialogs.h"
#include "symbol/editor/symbol_commands.h"
#include "symbol/editor/symbol_document.h"
#include "symbol/editor/symbol_picture.h"

namespace vorna {
namespace {

using namespace cmd::symbol;

// Must stay ascending, because ZoomIn() and ZoomOut() search it by bisection. The first and last
// steps are repeated as literals in BindCommands(), where the zoom commands are disabled at the
// ends. Exact comparison works there since zoom_ takes its values from this table or is 1.
constexpr double kZoomSteps[] = {0.25, 0.5, 1, 2, 4, 8};
/// Pixels for each sheet unit below which grid dots would only darken the window.
constexpr double kLeastGridScale = 0.25;

SymbolDrawingChoices& Choices(AppContext& app) {
    return app.Shared<SymbolDrawingChoices>();
}

/// The area that a window at this zoom scrolls over, as a multiple of the window.
int AreaFactor(double zoom) {
    // Zooms up to 1 keep the window's own area: 0.5 gives 1, while 4 gives 4.
    return zoom > 1 ? RoundToInt(zoom) : 1;
}

// True for a prefix such as "X1" or "x", unless the file's extension is .sym. The test for an
// empty prefix must come before front().
bool HasFilledRectangles(const CasyDoc& document) {
    const std::string_view prefix = SymbolPrefix(document.Symbol());
    return !HasExtension(document.Path(), ".sym") && !prefix.empty() &&
           (prefix.front() == 'X' || prefix.front() == 'x');
}

}  // namespace

/// What the window showed of the items at rest, and what it depended on.
struct RestingPicture {
    // The fields from here to showAnchors are the key that CurrentRestingPicture() compares; a new
    // input to DrawItemsAtRest() needs a field here or an explicit reset, as OnSettingsChanged()
    // does.
    int revision;
    double zoom;
    QPoint scroll;
    QSize size;
    bool showAnchors;
    ViewTransform transform;
    QPixmap pixmap;
};

// undo_ is declared before session_, so it exists when the session is given it and outlives the
// session.
CasyView::CasyView(CasyDoc& document)
    : View(document),
      document_(document),
      undo_(document.App().Settings().drafting.undoHistorySize),
      session_(
          document.Symbol(), undo_, [this] { Changed(); },
          document.App().Shared<NewShapeStyle>().style),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)) {
    // Qt then skips clearing the widget before a paint, which requires paintEvent() to cover each
    // pixel; the background fill or the resting pixmap does so.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With this policy Qt delivers the right button as ordinary mouse events, so
    // mouseReleaseEvent() can offer the click to the session before a menu appears.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Without tracking, moves would arrive only while a button is held, and neither the status
    // line nor carried items would follow a free mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->hide();
        // Either bar's signal reads both bars, so both must hold valid values whenever one of them
        // emits. RefreshScrollBars() blocks the signals for that reason.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            scroll_ = {horizontal_->value(), vertical_->value()};
            update();
        });
    }
    BindCommands();
}

// Defaulted here because the unique_ptr to RestingPicture needs the complete type to delete it,
// and the header only declares it.
CasyView::~CasyView() = default;

AppContext& CasyView::App() const {
    return document_.App();
}

// Called back by the session. It marks the document but does not repaint, so handlers that drive
// the session call update() themselves.
void CasyView::Changed() {
    document_.SetModified();
}

const RestingPicture* CasyView::CurrentRestingPicture() const {
    // Null as soon as nothing is carried or one part of the key differs, which makes Transform()
    // fit afresh and paintEvent() draw a new pixmap.
    const bool current = resting_ && session_.IsCarrying() &&
                         resting_->revision == session_.Revision() && resting_->zoom == zoom_ &&
                         resting_->scroll == scroll_ && resting_->size == size() &&
                         resting_->showAnchors == Choices(App()).showAnchors;
    return current ? resting_.get() : nullptr;
}

ViewTransform CasyView::Transform() const {
    // What is carried is fitted where it was picked up, so the fitting holds while it moves.
    if (const RestingPicture* picture = CurrentRestingPicture()) return picture->transform;
    const QRectF frame{QPointF(), QSizeF(size())};
    ViewTransform transform = FitSymbol(SymbolFittingBox(document_.Symbol(), App().Settings()),
                                        frame, zoom_, AreaFactor(zoom_));
    // Scrolling moves the contents the other way: a horizontal scroll of 30 draws each point 30
    // pixels further left.
    transform.offset -= QPointF(scroll_);
    return transform;
}

QPointF CasyView::ToSheet(QPointF device) const {
    return Transform().ToSheetExactly(device);
}

// Text is measured in pixels with the font for the current scale, then divided by that scale to
// give sheet units: 40 pixels at scale 0.5 are 80 units. The returned function keeps its own font
// and scale, so ask for a new one after a zoom or resize.
TextMeasure CasyView::Measure() const {
    const double scale = Transform().scale;
    return [font = SchematicFont(App().Settings().drafting, scale), scale](std::string_view text) {
        return QSizeF(font.Width(text) / scale, font.Height() / scale);
    };
}

void CasyView::OnSettingsChanged() {
    // Settings such as colours are not part of the picture's key, so a cached pixmap would
    // otherwise survive the change.
    resting_.reset();
    update();
}

void CasyView::CancelEditMode() {
    session_.Cancel();
    unsetCursor();
    update();
}

void CasyView::Choose(SymbolMode mode) {
    session_.Choose(mode);
    // Indexed by the numeric value of SymbolMode, so the order of names must follow the
    // enumeration. An empty name, or a mode beyond the table, gives the default cursor.
    const char* cursors[] = {"", "", "", "", "", "move", "drag", "duplicate", "delete"};
    const auto index = static_cast<std::size_t>(mode);
    if (index < std::size(cursors) && *cursors[index]) {
        setCursor(Cursor(cursors[index]));
    } else {
        unsetCursor();
    }
    update();
}

void CasyView::BindCommands() {
    // The keys still answer when there is nothing to step to.
    Bind(cmd::kUndo, [this] {
        Undo();
    }).EnabledWhen([this] {
          return undo_.CanUndo();
      }).OnKeyWhileDisabled([this] { Undo(); });
    Bind(cmd::kRedo, [this] {
        Redo();
    }).EnabledWhen([this] {
          return undo_.CanRedo();
      }).OnKeyWhileDisabled([this] { Redo(); });
    Bind(kMove, [this] { Choose(SymbolMode::Move); });
    Bind(kDrag, [this] { Choose(SymbolMode::Drag); });
    Bind(kDelete, [this] { Choose(SymbolMode::Delete); });
    // Besides starting the mode, this puts a picture of the window on the clipboard; CopyBitmap()
    // skips that when the wine setting is on.
    Bind(kDuplicate, [this] {
        Choose(SymbolMode::Duplicate);
        CopyBitmap();
    });
    const auto whileCarrying = [this] { return session_.CanRotate(); };
    Bind(kRotate, [this] {
        session_.Rotate();
        update();
    }).EnabledWhen(whileCarrying);
    Bind(kMirror, [this] {
        session_.Mirror();
        update();
    }).EnabledWhen(whileCarrying);
    Bind(kLine, [this] { Choose(SymbolMode::Line); });
    Bind(kRectangle, [this] { Choose(SymbolMode::Rectangle); });
    Bind(kCircle, [this] { Choose(SymbolMode::Circle); });
    Bind(kArc, [this] { Choose(SymbolMode::Arc); });
    Bind(kText, [this] { OnText(); });
    Bind(kAddPin, [this] { OnAddPin(); });
    Bind(kAttributeWindow, [this] { OnAttributeWindow(); });
    Bind(kEditAttributes, [this] { OnEditAttributes(); });
    // A symbol with a prefix has no block schematic to open; BlockSchematic() applies the same
    // rule.
    Bind(kOpenSchematic, [this] { OnOpenSchematic(); }).EnabledWhen([this] {
        return SymbolPrefix(document_.Symbol()).empty();
    });
    Bind(kLineStyle, [this] { OnLineStyle(); });
    Bind(kZoomIn, [this] { ZoomIn(); }).EnabledWhen([this] { return zoom_ != 8; });
    Bind(kZoomToFit, [this] { ZoomToFit(); }).EnabledWhen([this] { return zoom_ != 1; });
    Bind(kZoomOut, [this] { ZoomOut(); }).EnabledWhen([this] { return zoom_ != 0.25; });
    // The choice is shared by the symbol windows, so all of their views repaint, not just this
    // one.
    BindToggle(kAnchorPoints, Choices(App()).showAnchors, [this] {
        for (CasyView* view : App().Documents().Views<CasyView>()) view->update();
    });
    Bind(kPinTable, [this] { OnPinTable(); });
    Bind(cmd::kCopyBitmap, [this] { CopyBitmap(); }).EnabledWhen([this] {
        return !App().Settings().modes.wine;
    });
}

// The stack rewrites the document's symbol in place and returns false when it has no step.
// CancelEditMode() comes last: it ends the mode begun on the earlier state and repaints.
void CasyView::Undo() {
    if (!undo_.Undo(document_.Symbol())) return ShowMessage("Nothing to Undo");
    // An undone step is a change too, so that closing asks to save it.
    document_.SetModified();
    CancelEditMode();
}

void CasyView::Redo() {
    if (!undo_.Redo(document_.Symbol())) return ShowMessage("Nothing to Redo");
    document_.SetModified();
    CancelEditMode();
}

void CasyView::OnText() {
    CancelEditMode();
    const std::optional<JustifiedText> text = RunSymbolTextDialog({});
    // A dismissed dialog and an empty text both end here, with the previous mode already
    // cancelled.
    if (!text || text->text.empty()) return;
    session_.StartText({.justification = text->justification, .text = text->text});
    update();
}

void CasyView::OnAddPin() {
    CancelEditMode();
    // The order is looked up before the dialog so that it can be offered as the default; a
    // negative result means no order is free, and the dialog is not shown.
    const int order = NextFreeSpiceOrder(document_.Symbol());
    if (order < 0) return ShowMessage("Too many pins!");
    const std::optional<PinFields> fields =
        RunPinPropertiesDialog({.netlistOrder = order}, Choices(App()).pinDialogFocus);
    if (!fields) return;
    session_.StartPin({.name = fields->label,
                       .justification = PinLabelPosition(*fields),
                       .labelOffset = fields->offset,
                       .spiceOrder = fields->netlistOrder});
    update();
}

// Lets the user place the window of a chosen attribute. The mode is cancelled after the dialog
// here, so dismissing it leaves the current mode running.
void CasyView::OnAttributeWindow() {
    const std::optional<AttributeId> id = RunAddAttributeWindowDialog(document_.Model());
    if (!id) return;
    CancelEditMode();
    SymbolDef& symbol = document_.Symbol();
    // An attribute not yet in the symbol first gets a left-justified window at the origin, marked
    // as in transit. One already present keeps its window as it is.
    if (!FindSymbolAttribute(symbol, *id)) {
        SetSymbolAttributeWindow(symbol, *id, {{0, 0}, Justification::Left});
        const auto made = std::ranges::find(symbol.attributes, *id, &Attribute::id);
        if (made == symbol.attributes.end()) return;
        made->window.marks.inTransit = true;
    }
    const auto found = std::ranges::find(symbol.attributes, *id, &Attribute::id);
    // The session takes a position in the attribute list, not a pointer, so the search runs after
    // any insertion above.
    session_.StartWindow(static_cast<std::size_t>(found - symbol.attributes.begin()));
    update();
}

void CasyView::OnEditAttributes() {
    CancelEditMode();
    std::optional<SymbolDef> edited =
        RunSymbolAttributeEditorDialog(document_.Symbol(), document_.Model());
    if (!edited) return;
    // The undo step has to be pushed before the assignment, while the symbol still has its old
    // contents. OnPinTable() keeps the same order.
    session_.PushUndo();
    document_.Symbol() = std::move(*edited);
    update();
}

// Looks in the root's directory first, then beside the symbol, and otherwise proposes a name that
// need not exist: /lib/amp.asy gives /lib/amp.asc. Callers must therefore test the file
// themselves. The result is empty for a symbol with a prefix, or when nothing is found and the
// symbol has no path.
std::optional<fs::path> CasyView::BlockSchematic() const {
    if (!SymbolPrefix(document_.Symbol()).empty()) return std::nullopt;
    const std::string name = SymbolNameFromPath(document_.Path());
    std::optional<fs::path> found;
    if (!document_.Root().directory.empty()) {
        found = FindBlockSchematic(name, document_.Root().directory, document_.Model());
    }
    if (!found && !document_.Path().empty()) {
        found = FindBlockSchematic(name, document_.Path().parent_path(), document_.Model());
    }
    if (found) return found;
    // Without one, a new schematic is named after the symbol.
    if (document_.Path().empty()) return std::nullopt;
    return WithExtension(document_.Path(), ".asc");
}

void CasyView::OnOpenSchematic() {
    const DocumentTemplate* schematics = App().Template(TemplateId::Schematic);
    if (!schematics || !SymbolPrefix(document_.Symbol()).empty()) return;
    const std::optional<fs::path> path = BlockSchematic();
    // Three cases: no path opens an untitled schematic, an existing file is opened or brought
    // forward, and a missing file gives a new schematic under the proposed path.
    Document* opened = !path               ? App().Documents().New(*schematics)
                       : FileExists(*path) ? App().Documents().OpenOrActivate(*schematics, *path)
                                           : App().Documents().New(*schematics, *path);
    // The cast also yields null when no document was opened, so one test covers both failures.
    auto* member = dynamic_cast<HierarchyMember*>(opened);
    if (!member) return;
    // A schematic that exists is shown as the symbol's block, searching the hierarchy's directory
    // first, unless it is already open as a block of some instance; a new one joins the hierarchy.
    if (path && FileExists(*path)) {
        if (!document_.Root().directory.empty() && member->Root().path.empty()) {
            member->SetRoot({{}, document_.Root().directory});
        }
    } else {
        member->SetRoot(document_.Root());
    }
}

void CasyView::OnLineStyle() {
    ChooseNewShapeStyle(App());
}

void CasyView::OnPinTable() {
    SymbolDef& symbol = document_.Symbol();
    // Tested before the mode is cancelled, so the message does not interrupt an edit in progress.
    if (symbol.pins.empty()) return ShowMessage("There are no pins in the symbol to Edit/View.");
    CancelEditMode();
    std::optional<std::vector<SymbolPin>> pins = RunPinListDialog(symbol.pins);
    if (!pins) return;
    session_.PushUndo();
    symbol.pins = std::move(*pins);
    update();
}

void CasyView::CopyBitmap() {
    // Repeated here because the Duplicate command calls this directly, past the enabling rule of
    // the copy command.
    if (App().Settings().modes.wine) return;
    // repaint() draws at once, where update() would merely queue a paint. The grabbed picture
    // includes visible scroll bars, since they are children of this widget.
    repaint();
    SetClipboardPicture(grab());
}

void CasyView::SetZoom(double zoom) {
    // Taken before zoom_ changes, because ToSheet() depends on the old zoom and scroll.
    const QPointF centre = ToSheet(QPointF(width() / 2.0, height() / 2.0));
    zoom_ = zoom;
    // Cleared so that Transform() below gives the unscrolled position of the old middle point. At
    // zoom 1 or less it stays zero and the symbol is simply fitted.
    scroll_ = {};
    if (zoom_ > 1) {
        // The point at the middle of the window stays there.
        const ViewTransform transform = Transform();
        const QPointF device = centre * transform.scale + transform.offset;
        // In a window 800 pixels wide, a point that lands at 1000 unscrolled needs a scroll of 600
        // to appear at 400. RefreshScrollBars() then limits the result to the bars' range.
        scroll_ = (device - QPointF(width() / 2.0, height() / 2.0)).toPoint();
    }
    RefreshScrollBars();
    update();
}

void CasyView::RefreshScrollBars() {
    const bool scrolls = zoom_ > 1;
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // At zoom 2 a window 800 wide has an area of 1600, so the maximum is 800 plus the bar's
    // thickness, which lets the part under the other bar be reached. At zoom 0.5 the sum is
    // normally negative and becomes 0.
    const QSize area = size() * zoom_;
    const std::pair<QScrollBar*, int> bars[] = {{horizontal_, area.width() - width()},
                                                {vertical_, area.height() - height()}};
    for (const auto& [bar, maximum] : bars) {
        // Setting a range can clamp the value and emit valueChanged. That handler would overwrite
        // scroll_ from both bars before the second one had been given its value.
        const QSignalBlocker block(bar);
        bar->setVisible(scrolls);
        bar->setRange(0, std::max(maximum + thickness, 0));
        bar->setPageStep(bar == horizontal_ ? width() : height());
        bar->setValue(bar == horizontal_ ? scroll_.x() : scroll_.y());
    }
    // The signals were blocked, so clamped values have to be read back by hand.
    scroll_ = {horizontal_->value(), vertical_->value()};
    horizontal_->setGeometry(0, height() - thickness, width() - thickness, thickness);
    vertical_->setGeometry(width() - thickness, 0, thickness, height() - thickness);
}

void CasyView::ZoomIn() {
    // The first step above the current one: 1 gives 2. At 8 there is none, and the zoom stays.
    const auto next = std::ranges::upper_bound(kZoomSteps, zoom_);
    SetZoom(next == std::end(kZoomSteps) ? zoom_ : *next);
}

void CasyView::ZoomOut() {
    // The first step not below the current one is the current one itself, so its predecessor is
    // taken: 1 gives 0.5, and 0.25 stays.
    const auto next = std::ranges::lower_bound(kZoomSteps, zoom_);
    SetZoom(next == std::begin(kZoomSteps) ? zoom_ : *(next - 1));
}

void CasyView::ZoomToFit() {
    SetZoom(1);
}

// The scroll is kept in pixels and clamped to the new range; the fit follows by itself, as
// Transform() reads size() on each call.
void CasyView::resizeEvent(QResizeEvent* /*event*/) {
    RefreshScrollBars();
}

// Serves both the widget and the resting pixmap, so it must draw nothing that depends on the
// mouse.
void CasyView::DrawItemsAtRest(QPainter& painter, const ViewTransform& transform) const {
    const ProfileSettings& settings = App().Settings();
    painter.fillRect(rect(), ToQColor(settings.colors.schematic[SchematicColor::Background]));
    SheetPainter sheet(painter, transform, document_.Model());
    DrawSymbolItems(sheet, painter, document_.Symbol(),
                    {.fillRectangles = HasFilledRectangles(document_),
                     .showAnchors = Choices(App()).showAnchors,
                     .showGrid = transform.scale >= kLeastGridScale});
    DrawOriginMark(sheet, painter);
}

void CasyView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const ProfileSettings& settings = App().Settings();
    const SymbolDef& symbol = document_.Symbol();
    // Taken before the pixmap is made and stored with it. From then on Transform() returns this
    // same value until the picture goes stale.
    const ViewTransform transform = Transform();
    if (!session_.IsCarrying()) {
        resting_.reset();
        DrawItemsAtRest(painter, transform);
    } else {
        if (!CurrentRestingPicture()) {
            const double ratio = devicePixelRatio();
            // Allocated in device pixels but painted in widget coordinates: at a ratio of 2, a
            // window of 800 by 600 gets 1600 by 1200 pixels and stays sharp.
            QPixmap pixmap(size() * ratio);
            pixmap.setDevicePixelRatio(ratio);
            QPainter onPixmap(&pixmap);
            DrawItemsAtRest(onPixmap, transform);
            resting_ = std::make_unique<RestingPicture>(
                RestingPicture{session_.Revision(), zoom_, scroll_, size(),
                               Choices(App()).showAnchors, transform, std::move(pixmap)});
        }
        painter.drawPixmap(0, 0, resting_->pixmap);
    }
    SheetPainter sheet(painter, transform, document_.Model());
    const QColor background = ToQColor(settings.colors.schematic[SchematicColor::Background]);
    // Shifting each channel by 127 and wrapping keeps it well apart from the background: 255
    // becomes 126, 0 becomes 127 and 192 becomes 63.
    const QColor contrast((background.red() + 127) % 256, (background.green() + 127) % 256,
                          (background.blue() + 127) % 256);
    if (ShowsRubberBand()) {
        painter.setPen(QPen(contrast, 1));
        painter.setBrush(Qt::NoBrush);
        // Normalized because the mouse may be dragged up or left of the press point.
        painter.drawRect(QRectF(pressPoint_, mousePoint_).normalized());
    }
    const Point drop = session_.Snap(ToSheet(mousePoint_));
    if (const Carrying* carrying = session_.CarriedItems()) {
        DrawCarriedItems(sheet, painter, symbol, *carrying, drop);
    }
    const SymbolMode mode = session_.Mode();
    // Marks the snapped point where a new shape would begin, until one is in progress. The range
    // test relies on the drawing modes being contiguous in SymbolMode.
    if (mode >= SymbolMode::Line && mode <= SymbolMode::Arc && !session_.HasShapeInProgress()) {
        DrawAnchorMark(sheet, painter, drop, Qt::black);
    }
}

// Prints what the window shows, fitted to the page at the same zoom, but without the background
// fill or grid.
void CasyView::PrintPage(QPainter& painter, const QRect& page, int /*pageIndex*/) {
    const int factor = AreaFactor(zoom_);
    ViewTransform transform = FitSymbol(SymbolFittingBox(document_.Symbol(), App().Settings()),
                                        QRectF(page), zoom_, factor);
    // The scroll is scaled from window to page: 400 in a window 800 wide becomes 1500 on a page
    // 3000 wide. The size test avoids a division by zero.
    if (zoom_ > 1 && width() > 0 && height() > 0) {
        transform.offset -= QPointF(scroll_.x() * page.width() / double(width()),
                                    scroll_.y() * page.height() / double(height()));
    }
    painter.save();
    // Above zoom 1 the symbol can extend past the page, so drawing is clipped; restore() removes
    // the clip for the caller.
    painter.setClipRect(page);
    SheetPainter sheet(painter, transform, document_.Model(), Medium::Printer);
    DrawSymbolItems(sheet, painter, document_.Symbol(),
                    {.fillRectangles = HasFilledRectangles(document_),
                     .showAnchors = Choices(App()).showAnchors,
                     .showGrid = false});
    DrawOriginMark(sheet, painter);
    painter.restore();
}

// The order of tests decides between overlapping items: the first hit wins, and rectangles come
// last so that anything else at the point is preferred. Shapes are tested at the rounded point,
// while pins, texts and windows use the exact one with measured text.
std::optional<ItemRef> CasyView::PickItem(QPointF sheetPoint) const {
    using enum ItemRef::Kind;
    const SymbolDef& symbol = document_.Symbol();
    const Point rounded{RoundToInt(sheetPoint.x()), RoundToInt(sheetPoint.y())};
    const TextMeasure measure = Measure();
    if (auto i = HitLine(symbol, rounded)) return ItemRef{Line, *i};
    if (auto i = HitArc(symbol, rounded)) return ItemRef{Arc, *i};
    if (auto i = HitCircle(symbol, rounded)) return ItemRef{Circle, *i};
    if (auto i = HitPin(symbol, sheetPoint, measure)) return ItemRef{Pin, *i};
    if (auto i = HitText(symbol, sheetPoint, measure)) return ItemRef{Text, *i};
    if (auto i = HitAttributeWindow(symbol, sheetPoint, measure, [&](AttributeId id) {
            return AttributeWindowText(symbol, id);
        }))
        return ItemRef{Window, *i};
    if (auto i = HitRectangleBox(symbol, rounded)) return ItemRef{Rectangle, *i};
    return std::nullopt;
}

void CasyView::OnActivate(bool active) {
    StatusLine& status = App().Status();
    // Clears the status line only if it still shows this view's own position, so a message from
    // elsewhere stays.
    if (!active && !shownPosition_.empty() && status.GetStatusText() == shownPosition_)
        status.ShowStatusText("");
}

void CasyView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    leftDown_ = true;
    // Both points start equal, so a rubber band begins with no extent instead of reaching to an
    // old mouse position.
    pressPoint_ = mousePoint_ = event->position();
    session_.Press(ToSheet(pressPoint_));
    if (session_.Mode() == SymbolMode::Idle) unsetCursor();
    update();
}

void CasyView::mouseMoveEvent(QMouseEvent* event) {
    mousePoint_ = event->position();
    const QPointF sheet = ToSheet(mousePoint_);
    // Kept as well as shown, so that OnActivate() can recognise the text later.
    shownPosition_ = fmt::format("({}, {})", RoundToInt(sheet.x()), RoundToInt(sheet.y()));
    App().Status().ShowStatusText(shownPosition_);
    if (ShowsRubberBand() || ShowsFeedback()) update();
}

bool CasyView::ShowsRubberBand() const {
    const SymbolMode mode = session_.Mode();
    return leftDown_ && mode >= SymbolMode::Move && mode <= SymbolMode::Delete &&
           !session_.IsCarrying();
}

bool CasyView::ShowsFeedback() const {
    const SymbolMode mode = session_.Mode();
    return session_.IsCarrying() || (mode >= SymbolMode::Line && mode <= SymbolMode::Arc);
}

void CasyView::mouseReleaseEvent(QMouseEvent* event) {
    mousePoint_ = event->position();
    if (event->button() == Qt::RightButton) {
        // The session gets the right click first. If it declines, the item under the mouse is
        // edited, and the menu appears only when there is none.
        if (session_.RightClick()) {
            if (session_.Mode() == SymbolMode::Idle) unsetCursor();
            update();
        } else if (!EditItemAt(ToSheet(mousePoint_))) {
            ShowContextMenu(event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    leftDown_ = false;
    // Both ends of the drag are passed, so the session can tell a click from a box. The picker is
    // passed in because hit testing needs this view's text measure.
    session_.Release(ToSheet(pressPoint_), ToSheet(mousePoint_),
                     [this](QPointF point) { return PickItem(point); });
    if (session_.Mode() == SymbolMode::Idle) unsetCursor();
    update();
}

void CasyView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CancelEditMode();
        return;
    }
    View::keyPressEvent(event);
}

void CasyView::wheelEvent(QWheelEvent* event) {
    // At zoom 1 the hidden bars still have a range of one bar's thickness, so this test is what
    // keeps the fitted symbol still.
    if (zoom_ <= 1) return;
    QScrollBar* bar = event->modifiers() & Qt::ShiftModifier ? horizontal_ : vertical_;
    // Turning the wheel away gives a positive delta and scrolls up; a usual notch of 120 moves 120
    // pixels. The bar clamps the value, and its signal updates scroll_ and repaints.
    bar->setValue(bar->value() - event->angleDelta().y());
}

void CasyView::ShowContextMenu(QPoint at) {
    const std::pair<const Command*, const char*> items[] = {
        {&cmd::kUndo, "Und&o\tF9"}, {&cmd::kRedo, "Redo\tShift+F9"},
        {&kMove, "&Move\tF7"},      {&kDrag, "Drag\tF8"},
        {&kDelete, "&Delete\tF5"},  {&kDuplicate, "D&uplicate\tF6"}};
    QMenu menu(this);
    for (const auto& [command, text] : items) {
        const CommandBinding* binding = FindBinding(*command);
        QAction* action = menu.addAction(Icon(command->icon), QString::fromUtf8(text));
        // A command without a binding is disabled, and a disabled action is not triggered, so the
        // handler below does not meet a null binding.
        action->setEnabled(binding && binding->State().enabled);
        connect(action, &QAction::triggered, this, [binding] { binding->Run(); });
    }
    menu.exec(at);
}

bool CasyView::EditItemAt(QPointF sheetPoint) {
    // The mode ends even if no item is found, so a right click that leads to the menu also leaves
    // no edit pending.
    CancelEditMode();
    const bool edited = EditSymbolItemAt(
        sheetPoint,
        {document_.Symbol(), session_, Measure(), App().Settings(), Choices(App()).pinDialogFocus});
    update();
    return edited;
}

}  // namespace vorna
