#include "app/palette/netlist_preview.h"

#include <QFontDatabase>
#include <QPainter>

#include "app/palette/palette_items.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr int kMargin = 14;
constexpr int kFontPixels = 18;
constexpr int kLineHeight = 30;

struct LineClass {
    NetlistItem item;
    Rgb NetlistTextColors::*color;
    const char* subject;
};

constexpr LineClass kNormal{NetlistItem::Normal, &NetlistTextColors::normal, "Normal text"};
constexpr LineClass kComment{NetlistItem::Comment, &NetlistTextColors::comment, "Comment text"};
constexpr LineClass kDotCommand{NetlistItem::DotCommand, &NetlistTextColors::dotCommand,
                                "Dot command line text"};
constexpr LineClass kContinuation{NetlistItem::Continuation, &NetlistTextColors::continuation,
                                  "continuation line text"};

constexpr struct {
    const char* text;
    LineClass kind;
} kLines[] = {
    {"* netlist", kComment},
    {"V1 1 0 PULSE(0 1 0", kNormal},
    {"+ 1\xB5 1\xB5 .5m 1m)", kContinuation},
    {"R1 1 2 1K", kNormal},
    {"C1 2 0 .1\xB5", kNormal},
    {".tran 5m", kDotCommand},
    {".end", kDotCommand},
};

}  // namespace

NetlistPreview::NetlistPreview(const NetlistTextColors& colors, const ProfileSettings& settings)
    : colors_(colors) {
    for (const auto& line : kLines) lines_ << ToQString(StripGreekMu(line.text, settings));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(kFontPixels);
    setFont(font);
}

PalettePreview::Hit NetlistPreview::HitTest(QPoint point) const {
    for (int line = 0; line < lines_.size(); ++line) {
        const LineClass& kind = kLines[line].kind;
        if (LineArea(line).contains(point)) return {kind.item, kind.subject};
    }
    return {NetlistItem::Background, "Background"};
}

void NetlistPreview::Draw(QPainter& painter) const {
    painter.fillRect(rect(), ToQColor(colors_.background));
    QRect area;
    for (int line = 0; line < lines_.size(); ++line) {
        area = LineArea(line);
        painter.setPen(ToQColor(colors_.*kLines[line].kind.color));
        painter.drawText(area, Qt::AlignVCenter | Qt::TextDontClip, lines_[line]);
    }
    const QRect caret(area.right() + 2, area.center().y() - kFontPixels / 2, 2, kFontPixels + 2);
    painter.fillRect(caret, ToQColor(colors_.normal));
}

QRect NetlistPreview::LineArea(int line) const {
    return {kMargin, kMargin + line * kLineHeight, fontMetrics().horizontalAdvance(lines_[line]),
            kLineHeight};
}

}  // namespace vorna
