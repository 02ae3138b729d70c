#include "schematic/editor/view/report_panels.h"

#include <cmath>

#include "schematic/drawing/schematic_font.h"
#include "schematic/drawing/sheet_painter.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

/// The caption, and a blank line above and below the panel.
constexpr int kExtraLines = 3;

}  // namespace

void ReportPanel::CopyToClipboard() {
    Rebuild();
    text_.CopyToClipboard();
}

void ReportPanels::RebuildVisible() {
    for (ReportPanel* panel : {&billOfMaterials, &efficiency}) {
        if (panel->IsVisible()) panel->Rebuild();
    }
}

Box ReportPanels::MakeRoom(Box extent, const ProfileSettings& settings) const {
    for (const ReportPanel* panel : {&billOfMaterials, &efficiency}) {
        if (!panel->IsVisible()) continue;
        const int overhang = std::max(panel->Text().MaxLineWidth(settings) - extent.Width(), 0) / 2;
        extent.x1 -= overhang;
        extent.x2 += overhang;
        extent.y2 += (panel->Text().LineCount() + kExtraLines) * settings.drafting.fontSize;
    }
    return extent;
}

Box ReportPanels::WidenToFit(Box area, const Box& sheetBounds, const SchematicFont& font,
                             double scale) const {
    const int centre = (sheetBounds.x1 + sheetBounds.x2) / 2;
    for (const ReportPanel* panel : {&billOfMaterials, &efficiency}) {
        if (!panel->IsVisible()) continue;
        const double halfWidth = panel->Text().Measure(font).width() / scale / 2;
        area.x1 = std::min(area.x1, static_cast<int>(std::floor(centre - halfWidth)));
        area.x2 = std::max(area.x2, static_cast<int>(std::ceil(centre + halfWidth)));
    }
    return area;
}

void ReportPanels::Draw(SheetPainter& painter, const Box& sheetBounds) const {
    QPointF topCentre = painter.ToDevice({(sheetBounds.x1 + sheetBounds.x2) / 2, sheetBounds.y2});
    for (const ReportPanel* panel : {&billOfMaterials, &efficiency}) {
        if (!panel->IsVisible()) continue;
        const QSizeF size = panel->Text().Measure(painter.Font());
        panel->Text().Draw(painter, topCentre - QPointF(size.width() / 2, 0));
        topCentre.ry() += size.height();
    }
}

}  // namespace vorna
