/// The view of a symbol window: the symbol fitted to the window, edited with the mouse.
#pragma once

#include <QPoint>
#include <QPointF>

#include "platform/documents/view.h"
#include "platform/output/printing.h"
#include "schematic/drawing/view_transform.h"
#include "symbol/editor/pin_dialogs.h"
#include "symbol/editor/symbol_session.h"

class QScrollBar;

namespace vorna {

class AppContext;
class CasyDoc;

/// What every symbol window shares: whether anchors are marked, and the pin dialog's last field.
struct SymbolDrawingChoices {
    explicit SymbolDrawingChoices(AppContext& /*app*/) {}

    bool showAnchors = true;
    PinDialogFocus pinDialogFocus = PinDialogFocus::Label;
};

struct RestingPicture;

class CasyView : public View, public Printable {
public:
    explicit CasyView(CasyDoc& document);
    ~CasyView() override;

    CasyDoc& SymbolDocument() const { return document_; }
    SymbolEditSession& Session() { return session_; }
    AppContext& App() const;

    /// 0.25, 0.5, 1, 2, 4 or 8.
    double ZoomFactor() const { return zoom_; }
    /// From sheet units to the widget's pixels.
    ViewTransform Transform() const;

    void OnActivate(bool active) override;
    void CancelEditMode() override;
    void OnSettingsChanged() override;
    void PrintPage(QPainter& painter, const QRect& page, int pageIndex) override;

    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();

    /// Opens the dialog of the item under the point; false when nothing is there.
    bool EditItemAt(QPointF sheetPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void BindCommands();
    void Choose(SymbolMode mode);
    void Changed();
    void Undo();
    void Redo();
    void OnText();
    void OnAddPin();
    void OnAttributeWindow();
    void OnEditAttributes();
    void OnOpenSchematic();
    std::optional<std::filesystem::path> BlockSchematic() const;
    void OnLineStyle();
    void OnPinTable();
    void CopyBitmap();
    void SetZoom(double zoom);
    void RefreshScrollBars();
    void ShowContextMenu(QPoint at);
    /// While the mouse moves, only a band or items that follow it call for a new picture.
    bool ShowsRubberBand() const;
    bool ShowsFeedback() const;
    std::optional<ItemRef> PickItem(QPointF sheetPoint) const;
    /// The symbol with its origin, without what is carried or drawn.
    void DrawItemsAtRest(QPainter& painter, const ViewTransform& transform) const;
    /// Null unless items are carried and the picture still shows the window as it is.
    const RestingPicture* CurrentRestingPicture() const;
    TextMeasure Measure() const;
    QPointF ToSheet(QPointF device) const;

    CasyDoc& document_;
    SymbolUndoStack undo_;
    SymbolEditSession session_;
    double zoom_ = 1;
    QPoint scroll_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QPointF pressPoint_;
    QPointF mousePoint_;
    /// The mouse's place as the status line shows it; it is taken away with the window's turn.
    std::string shownPosition_;
    bool leftDown_ = false;
    /// While items follow the mouse, the rest of the symbol is drawn from here.
    std::unique_ptr<RestingPicture> resting_;
};

}  // namespace vorna
