/// What a schematic window shows of its document, on the screen, on paper and in a metafile.
#pragma once

#include <QPixmap>
#include <string>

#include "schematic/drawing/sheet_painter.h"
#include "schematic/drawing/viewport.h"
#include "schematic/editor/view/report_panels.h"

namespace vorna {

class AppContext;
class CDrxDoc;

/// The net that every schematic window highlights, by its hierarchical name.
struct HighlightedNet {
    explicit HighlightedNet(AppContext& /*app*/) {}
    std::string name;
};

class SheetPicture {
public:
    explicit SheetPicture(const CDrxDoc& document);

    bool showRunMarks = true;
    std::string findText;
    ReportPanels reports;

    /// The sheet's bounds with a margin and the report panels.
    Box ComputeExtent() const;

    /// The screen's picture, which is drawn anew only after `Invalidate` or for another size.
    const QPixmap& Pixmap(const ViewTransform& transform, QSize size, double pixelRatio);
    void Invalidate() { pixmap_ = {}; }
    /// Draws the hidden attribute values into the screen's picture, where they stay until it is
    /// drawn anew.
    void ShowHiddenAttributeValues(const ViewTransform& transform);

    void Draw(QPainter& painter, const ViewTransform& transform, Medium medium) const;
    /// Fills the page with what the viewport shows.
    void Print(QPainter& painter, const QRect& page, const Viewport& viewport) const;

private:
    const CDrxDoc& document_;
    QPixmap pixmap_;
};

}  // namespace vorna
