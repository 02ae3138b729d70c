/// A report under a schematic: a caption above lines whose columns are separated by tabs.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <string>
#include <vector>

namespace vorna {

class SchematicFont;
class SheetPainter;
struct ProfileSettings;

class TabbedTextBlock {
public:
    /// Each line is cut at its first line break.
    void SetText(std::string caption, std::vector<std::string> lines);

    int LineCount() const { return static_cast<int>(lines_.size()); }
    /// In sheet units, estimated without a font.
    int MaxLineWidth(const ProfileSettings& settings) const;

    /// In device units.
    QSizeF Measure(const SchematicFont& font) const;
    void Draw(SheetPainter& painter, QPointF topLeft) const;

    void CopyToClipboard() const;

private:
    std::string caption_;
    std::vector<std::string> lines_;
};

}  // namespace vorna
