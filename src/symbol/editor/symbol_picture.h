/// How a symbol is drawn in its own window: fitted to the window, with its pins, its origin, the
/// anchors of its items and the items that are being carried or drawn.
#pragma once

#include <QRectF>

#include "schematic/drawing/sheet_painter.h"
#include "schematic/model/records/symbol_def.h"
#include "symbol/editor/symbol_edits.h"

namespace vorna {

/// The box that the symbol is fitted by: its items with the texts that its windows show, and at
/// least -80 to 80 on both axes.
Box SymbolFittingBox(const SymbolDef& symbol, const ProfileSettings& settings);

/// Fills 85% of `frame` at zoom 1, centred in `frame` grown `areaFactor` times.
ViewTransform FitSymbol(const Box& box, const QRectF& frame, double zoom, int areaFactor);

struct SymbolPictureOptions {
    bool fillRectangles = false;
    bool showAnchors = true;
    bool showGrid = true;
};

/// The items at rest; whatever is carried or being drawn is left to DrawCarriedItems.
void DrawSymbolItems(SheetPainter& painter, QPainter& device, const SymbolDef& symbol,
                     const SymbolPictureOptions& options);
/// A cross and a circle at the symbol's origin.
void DrawOriginMark(SheetPainter& painter, QPainter& device);
/// The items that follow the mouse, as they would be dropped at `drop`, in the feedback pen.
void DrawCarriedItems(SheetPainter& painter, QPainter& device, const SymbolDef& symbol,
                      const Carrying& carrying, Point drop);

/// A small circle around an item's anchor.
void DrawAnchorMark(SheetPainter& painter, QPainter& device, Point point, const QColor& color);

}  // namespace vorna
