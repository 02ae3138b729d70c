/*
 * Draws a document's sheet and its report panels for the screen, the printer and metafiles, all
 * through the same Draw. The screen's version is kept in a pixmap and reused until it is
 * invalidated or its size changes. Its transform is not compared, so whoever moves the viewport
 * must call Invalidate.
 */
#include "schematic/editor/view/sheet_picture.h"

#include <QPainter>

#include "base/text.h"
#include "platform/qt_text.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/symbol_drawing.h"
#include "schematic/editor/document/drx_doc.h"
#include "schematic/model/reports/reports.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

constexpr int kExtentMargin = 6;
constexpr int kFooterPoints = 10;
constexpr int kFooterMargin = 5;

ReportPanels MakeReportPanels(const CDrxDoc& document) {
    // Wraps a report builder so that the sheet and settings are read at each rebuild, not when the
    // panel is made. The document is held by reference and must outlive the panels.
    const auto linesOf = [&document](auto build) {
        return [&document, build] { return build(document.GetSheet(), document.Model().settings); };
    };
    return {{"--- Bill of Materials ---", linesOf(BuildBillOfMaterials), true},
            {"--- Efficiency Report ---", linesOf(BuildEfficiencyReport), false}};
}

}  // namespace

SheetPicture::SheetPicture(const CDrxDoc& document)
    : reports(MakeReportPanels(document)), document_(document) {}

Box SheetPicture::ComputeExtent() const {
    return reports.MakeRoom(document_.GetSheet().bounds.Grown(kExtentMargin),
                            document_.Model().settings);
}

const QPixmap& SheetPicture::Pixmap(const ViewTransform& transform, QSize size, double pixelRatio) {
    // Sizes are compared in device pixels: 800 by 600 at a ratio of 1.5 needs 1200 by 900. An
    // invalidated pixmap has size zero and so differs, while an empty window keeps what it had.
    if (pixmap_.size() != size * pixelRatio && !size.isEmpty()) {
        const SchematicColorTable& colors = document_.Model().settings.colors.schematic;
        pixmap_ = QPixmap(size * pixelRatio);
        pixmap_.setDevicePixelRatio(pixelRatio);
        pixmap_.fill(ToQColor(colors[SchematicColor::Background]));
        QPainter painter(&pixmap_);
        Draw(painter, transform, Medium::Screen);
    }
    return pixmap_;
}

void SheetPicture::ShowHiddenAttributeValues(const ViewTransform& transform) {
    if (pixmap_.isNull()) return;
    QPainter painter(&pixmap_);
    painter.setBackground(
        ToQColor(document_.Model().settings.colors.schematic[SchematicColor::Background]));
    // Text then fills its own background, so a value stays readable over the lines already in the
    // picture.
    painter.setBackgroundMode(Qt::OpaqueMode);
    SheetPainter sheetPainter(painter, transform, document_.Model());
    sheetPainter.SetLook(Look::Highlighted);
    for (const SymbolInstance& instance : document_.GetSheet().instances) {
        DrawHiddenAttributeValues(sheetPainter, instance);
    }
}

void SheetPicture::Draw(QPainter& painter, const ViewTransform& transform, Medium medium) const {
    SheetDrawingOptions options = {.showRunMarks = showRunMarks, .findText = findText};
    const std::string& highlighted = document_.App().Shared<HighlightedNet>().name;
    if (!highlighted.empty()) {
        options.isHighlightedNet = [&](const std::string& net) {
            // Nets are compared by hierarchical name without regard to case, so windows on
            // different sheets agree on which net is meant.
            return EqualsNoCase(document_.HierarchicalNetName(net), highlighted);
        };
    }
    SheetPainter sheetPainter(painter, transform, document_.Model(), medium);
    if (medium == Medium::Screen && sheetPainter.Drafting().showGrid) sheetPainter.DrawGrid();
    DrawSheet(sheetPainter, document_.GetSheet(), options);
    reports.Draw(sheetPainter, document_.GetSheet().bounds);
}

void SheetPicture::Print(QPainter& painter, const QRect& page, const Viewport& viewport) const {
    painter.setFont(QFont("Arial", kFooterPoints));
    // A font 16 units high reserves 16 + 2 * 5 = 26 units at the foot of the page.
    const int footerHeight = painter.fontMetrics().height() + 2 * kFooterMargin;
    const QRect target = page.adjusted(0, 0, 0, -footerHeight);
    const Box visible = viewport.VisibleRect();

    painter.save();
    // Draw does not limit itself to the visible part of the sheet, so the clip keeps the rest off
    // the footer. Restoring the painter lifts the clip before the footer is written.
    painter.setClipRect(target);
    Draw(painter, ViewTransform::Fitting(visible, target, kMaxPrinterScale), Medium::Printer);
    painter.restore();

    // The footer appears only when the view shows the full height of the extent. With an extent
    // from 0 to 500, a view from 0 to 300 prints without it; the width plays no part.
    if (visible.y1 > viewport.Extent().y1 || visible.y2 < viewport.Extent().y2) return;
    const ProfileSettings& settings = document_.Model().settings;
    const Rgb commentColor = settings.colors.schematic[SchematicColor::CommentText];
    painter.setPen(settings.monochromePrinting ? Qt::black : ToQColor(commentColor));
    painter.drawText(page.adjusted(0, 0, 0, -kFooterMargin), Qt::AlignHCenter | Qt::AlignBottom,
                     " ---  " + PathToQString(document_.Path()) + "  --- ");
}

}  // namespace vorna
