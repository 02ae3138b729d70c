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
    // The estimate of a line counts each tab as a few blanks, where the tab stops may set the
    // columns much further apart; so each panel is also measured as it is drawn, at one device
    // unit per sheet unit, which any other scale draws in proportion.
    const SchematicFont font(settings.drafting, 1);
    for (const ReportPanel* panel : {&billOfMaterials, &efficiency}) {
        if (!panel->IsVisible()) continue;
        const int width =
            std::max(panel->Text().MaxLineWidth(settings),
                     static_cast<int>(std::ceil(panel->Text().Measure(font).width())));
        const int overhang = std::max(width - extent.Width(), 0) / 2;
        extent.x1 -= overhang;
        extent.x2 += overhang;
        extent.y2 += (panel->Text().LineCount() + kExtraLines) * settings.drafting.fontSize;
    }
    return extent;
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
