/// The size of schematic text by a fixed table of widths, so that no font or screen is needed.
#pragma once

#include <string_view>
#include <vector>

#include "schematic/model/records/graphics.h"

namespace vorna {

struct ProfileSettings;

struct TextExtent {
    int width = 0;
    int height = 0;
};

/// The lines of a text; any run of CR and LF is one break.
std::vector<std::string_view> SchematicTextLines(std::string_view text);

TextExtent MeasureSchematicText(std::string_view text, const ProfileSettings& settings);

/// The box of a text that is drawn at `anchor` with the justification `drawn`.
Box TextBoxByJustification(Point anchor, TextExtent extent, Justification drawn);

/// The anchor of a text's first line: a text that stands on its anchor has its last line there.
Point FirstLineAnchor(const SchematicText& text, int fontSize);
/// The step from the anchor of one line to that of the next.
Point LineAdvance(Justification code, int fontSize);

}  // namespace vorna
