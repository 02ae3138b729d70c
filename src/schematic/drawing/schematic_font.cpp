/*
 * Creates the font for one scale and measures text in it. Characters are measured in device units
 * and summed; SheetWidth divides by the scale to return to sheet units, and TextBox builds on
 * that.
 */
#include "schematic/drawing/schematic_font.h"

#include "base/numeric.h"
#include "schematic/model/layout/text_metrics.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

/// Qt sizes a font by its em square, which in both faces is this share of a line.
constexpr double kEmPerLine = 0.89;

QFont CreateSchematicFont(const DraftingSettings& settings, double scale) {
    QFont font(settings.sansSerifFont ? "Arial" : "Courier New");
    font.setStyleHint(settings.sansSerifFont ? QFont::SansSerif : QFont::TypeWriter,
                      QFont::PreferNoShaping);
    font.setBold(settings.boldFont);
    // Truncates the line height before taking the em share: scale 1.5 and font size 15 give 22.5,
    // then 22, then 19.58, so 20 pixels. Qt accepts no pixel size below 1.
    font.setPixelSize(std::max(RoundToInt(std::trunc(scale * settings.fontSize) * kEmPerLine), 1));
    // Each character then has one width, in proportion at every scale and on every device.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

}  // namespace

std::optional<std::string_view> OverbarredText(std::string_view text) {
    // "_CS" gives "CS" and "__A" gives "_A", but a text of underscores alone is shown as it
    // stands.
    if (!text.starts_with('_') || text.find_first_not_of('_') == text.npos) return std::nullopt;
    return text.substr(1);
}

SchematicFont::SchematicFont(const DraftingSettings& settings, double scale)
    : scale_(scale),
      lineHeight_(settings.fontSize),
      font_(CreateSchematicFont(settings, scale)),
      metrics_(font_) {}

double SchematicFont::Width(std::string_view line) const {
    double width = 0;
    for (const char character : line) {
        // Without the cast, characters above 127 would give a negative index where char is signed.
        // Zero stands for not yet measured.
        float& advance = advances_[static_cast<unsigned char>(character)];
        if (advance == 0) advance = float(metrics_.horizontalAdvance(QLatin1Char(character)));
        width += advance;
    }
    return width;
}

int SchematicFont::SheetWidth(std::string_view line) const {
    return RoundToInt(std::ceil(Width(OverbarredText(line).value_or(line)) / scale_));
}

Box SchematicFont::TextBox(Point anchor, Justification drawn, std::string_view line) const {
    if (line.empty() || !IsVisible(drawn)) return {};
    // Text that is visible but has no placed justification gets the box of Bottom.
    return TextBoxByJustification(anchor, {SheetWidth(line), lineHeight_},
                                  IsPlaced(drawn) ? drawn : Justification::Bottom);
}

}  // namespace vorna
