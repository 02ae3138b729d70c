/// The palette editor's sample plot.
#pragma once

#include "app/palette/palette_preview.h"
#include "settings/color_tables.h"

namespace vorna {

class WaveformPreview : public PalettePreview {
public:
    explicit WaveformPreview(const WaveformColorTable& colors) : colors_(colors) {}

    void ShowItem(int item) override;
    Hit HitTest(QPoint point) const override;

private:
    void Draw(QPainter& painter) const override;

    const WaveformColorTable& colors_;
    int trace_ = 0;  ///< The trace that was selected last.
    bool inactiveAxis_ = false;
};

}  // namespace vorna
