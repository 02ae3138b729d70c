/// The font of sheets and symbols at one scale, and the room that texts take in it.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <optional>
#include <string_view>

#include "schematic/model/records/graphics.h"

namespace vorna {

struct DraftingSettings;

/// The name without the leading "_" that asks for an overbar; nothing for any other text.
std::optional<std::string_view> OverbarredText(std::string_view text);

class SchematicFont {
public:
    /// One line, with its ascent and descent, is the settings' font size high in sheet units.
    SchematicFont(const DraftingSettings& settings, double scale);

    const QFont& Font() const { return font_; }

    /// In device units.
    double Width(std::string_view line) const;
    double Height() const { return metrics_.ascent() + metrics_.descent(); }
    double Ascent() const { return metrics_.ascent(); }

    /// In sheet units, rounded up. The "_" of an overbar takes no room.
    int SheetWidth(std::string_view line) const;
    /// The box of one line as it is drawn; empty when nothing is.
    Box TextBox(Point anchor, Justification drawn, std::string_view line) const;

private:
    double scale_;
    int lineHeight_;
    QFont font_;
    QFontMetricsF metrics_;
    mutable std::array<float, 256> advances_ = {};  ///< Measured on first use.
};

}  // namespace vorna
