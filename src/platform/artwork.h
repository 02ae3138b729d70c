/// The icons and pointer shapes that are compiled into the program, by file name without ".svg".
#pragma once

#include <QCursor>
#include <QIcon>
#include <string>
#include <string_view>

namespace vorna {

/// An icon of resources/icons/. An empty name gives a null icon.
QIcon Icon(std::string_view name);

/// The SVG text of an icon.
std::string IconSvg(std::string_view name);

/// A pointer of resources/cursors/, with its hot spot. Cheap enough to call on every mouse move.
QCursor Cursor(std::string_view name);

/// Shows the wait pointer for as long as it lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vorna
