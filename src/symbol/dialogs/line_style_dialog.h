/// The "Line Style" dialog of schematics and symbols.
#pragma once

#include <optional>

#include "schematic/model/records/graphics.h"

namespace vorna {

class AppContext;
struct ProfileSettings;

/// The style of the shapes that schematic and symbol windows draw from now on; one for the program.
struct NewShapeStyle {
    explicit NewShapeStyle(AppContext& /*app*/) {}

    LineStyle style = LineStyle::Solid;
};

/// Asks for the style of new shapes and keeps it in NewShapeStyle; false after Cancel.
bool ChooseNewShapeStyle(AppContext& app);

/// For the shapes that are yet to be drawn. Nothing after Cancel.
std::optional<LineStyle> RunLineStyleDialog(LineStyle style, const ProfileSettings& settings);

struct ShapeEdit {
    LineStyle style;
    bool deleteRequested = false;
};

/// For one shape, which can also be deleted there. Nothing unless the shape is to change.
std::optional<ShapeEdit> RunShapeStyleDialog(LineStyle style, const ProfileSettings& settings);

}  // namespace vorna
