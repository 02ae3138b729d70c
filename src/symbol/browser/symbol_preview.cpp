/*
 * Paints the symbol it was last given, scaled to the middle of a sunken frame. SetSymbol only
 * stores the pointer and asks for a repaint; paintEvent reads it later and redraws everything.
 */
#include "symbol/browser/symbol_preview.h"

#include <QPainter>

#include "platform/qt_text.h"
#include "schematic/drawing/symbol_drawing.h"
#include "schematic/model/layout/bounds.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr double kFilledFraction = 0.85;

}  // namespace

SymbolPreview::SymbolPreview(const ModelContext& model) : model_(model) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(sizeHint() * 0.6);
}

void SymbolPreview::SetSymbol(const SymbolDef* symbol) {
    symbol_ = symbol;
    update();
}

void SymbolPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    // Set after the frame is drawn, so that neither the background nor the symbol paints over it.
    painter.setClipRect(contentsRect());
    painter.fillRect(rect(),
                     ToQColor(model_.settings.colors.schematic[SchematicColor::Background]));
    if (symbol_) DrawSymbol(painter);
}

void SymbolPreview::DrawSymbol(QPainter& painter) const {
    SymbolInstance instance;
    instance.symbol = symbol_;
    ComputeInstanceBounds(instance, model_.settings);
    const auto& bounds = instance.bounds;
    // Gives up only when both extents are nil, so a flat symbol, such as a single horizontal line,
    // is still drawn.
    if (bounds.x2 <= bounds.x1 && bounds.y2 <= bounds.y1) return;

    // A widget of 280 by 220 gives a target of 238 by 187, which is then centred.
    QRectF target({}, QSizeF(size()) * kFilledFraction);
    target.moveCenter(QRectF(rect()).center());
    SheetPainter sheetPainter(painter, ViewTransform::Fitting(bounds, target, kMaxScreenScale),
                              model_);
    DrawSymbolInstance(sheetPainter, instance, {.showPinMarks = true});
}

}  // namespace vorna
