/// The palette editor's sample circuit.
#pragma once

#include <QPainterPath>
#include <vector>

#include "app/palette/palette_preview.h"
#include "settings/profile_settings.h"

namespace vorna {

class SchematicPreview : public PalettePreview {
public:
    SchematicPreview(const SchematicColorTable& colors, const ProfileSettings& settings);

    Hit HitTest(QPoint point) const override;

    /// One thing in the picture, in pixels.
    struct Element {
        enum class Kind { Lines, Area, Text };

        SchematicColor color;
        Kind kind;
        QPainterPath path;  ///< Of a text: its box.
        QString text;
    };

private:
    void Draw(QPainter& painter) const override;

    const SchematicColorTable& colors_;
    std::vector<Element> elements_;  ///< From the bottom up.
};

}  // namespace vorna
