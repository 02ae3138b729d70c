/// The bill of materials and the efficiency report, shown under the schematic or copied as text.
#pragma once

#include <functional>

#include "schematic/drawing/tabbed_text_block.h"
#include "schematic/model/records/geometry.h"

namespace vorna {

class ReportPanel {
public:
    using LineSource = std::function<std::vector<std::string>()>;

    ReportPanel(std::string caption, LineSource source, bool filled)
        : caption_(std::move(caption)), source_(std::move(source)), filled_(filled) {}

    /// Whether there is anything to report.
    bool IsFilled() const { return filled_; }
    void SetFilled(bool filled) { filled_ = filled; }
    void Toggle() { shown_ = !shown_; }
    bool IsVisible() const { return shown_ && filled_; }

    const TabbedTextBlock& Text() const { return text_; }
    void Rebuild() { text_.SetText(caption_, source_()); }
    void CopyToClipboard();

private:
    std::string caption_;
    LineSource source_;
    bool filled_;
    bool shown_ = false;
    TabbedTextBlock text_;
};

struct ReportPanels {
    ReportPanel billOfMaterials;
    ReportPanel efficiency;

    void RebuildVisible();
    /// The extent with room for the visible panels below it.
    Box MakeRoom(Box extent, const ProfileSettings& settings) const;
    void Draw(SheetPainter& painter, const Box& sheetBounds) const;
};

}  // namespace vorna
