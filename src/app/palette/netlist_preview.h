/// The palette editor's sample netlist.
#pragma once

#include "app/palette/palette_preview.h"
#include "settings/profile_settings.h"

namespace vorna {

class NetlistPreview : public PalettePreview {
public:
    NetlistPreview(const NetlistTextColors& colors, const ProfileSettings& settings);

    Hit HitTest(QPoint point) const override;

private:
    void Draw(QPainter& painter) const override;
    QRect LineArea(int line) const;

    const NetlistTextColors& colors_;
    QStringList lines_;
};

}  // namespace vorna
