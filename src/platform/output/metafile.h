/// Pictures as Windows metafiles: whatever a QPainter draws is recorded as lines, shapes and text.
#pragma once

#include <QRect>
#include <filesystem>
#include <functional>
#include <string>

class QPainter;

namespace vorna {

using Drawing = std::function<void(QPainter&)>;

/// The bytes of a standard (not placeable) metafile that shows the `window` part of the drawing.
/// Its units and font sizes are the screen's pixels. Nothing in it is translucent.
std::string RecordMetafile(const QRect& window, const Drawing& draw);

std::filesystem::path MakeWmfFileName(const std::filesystem::path& name);

/// The whole command: asks for a file, proposing `name` as ".wmf", writes it, and reports a
/// failure.
void ExportMetafile(const std::filesystem::path& name, const QRect& window, const Drawing& draw);

}  // namespace vorna
