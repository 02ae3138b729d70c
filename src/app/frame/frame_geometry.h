/// Where the main frame opens, and how its place is remembered.
#pragma once

#include <QRect>

#include "settings/profile_settings.h"

class QWidget;

namespace vorna {

struct FramePlacement {
    QRect rectangle;
    bool maximized = false;

    bool operator==(const FramePlacement&) const = default;
};

/// The saved rectangle if enough of it is on the screen, else the middle half of the screen.
/// A large frame fills the screen whatever was saved.
FramePlacement InitialPlacement(const WindowRectangle& saved, QSize screen, bool largeFrame);

WindowRectangle RectangleToSave(const QWidget& frame);

}  // namespace vorna
