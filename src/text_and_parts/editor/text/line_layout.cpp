#include "text_and_parts/editor/text/line_layout.h"

#include <QPainter>
#include <algorithm>

namespace vorna {
namespace {

/// Every byte gets a visible place of its own, so that the caret can stand on either side of it.
QChar Glyph(char c) {
    const QChar glyph = QChar::fromLatin1(c);
    return glyph.isPrint() ? glyph : QChar::ReplacementCharacter;
}

/// Kerning and ligatures would move characters from the places that their own widths give them.
QFont Unshaped(QFont font) {
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

}  // namespace

LineLayout::LineLayout(QFont font, int tabWidth, const QPaintDevice& device)
    : font_(Unshaped(std::move(font))) {
    const QFontMetricsF metrics(font_, &device);
    for (size_t code = 0; code < advances_.size(); ++code) {
        advances_[code] = metrics.horizontalAdvance(QString(Glyph(static_cast<char>(code))));
    }
    tabPitch_ = std::max(1.0, tabWidth * advances_[' ']);
    charWidth_ = std::max(1.0, advances_['x']);
    widest_ = std::max(tabPitch_, *std::ranges::max_element(advances_));
    ascent_ = std::round(metrics.ascent());
    lineHeight_ = std::max(1, qCeil(metrics.height()));
}

double LineLayout::Advance(double x, char c) const {
    constexpr double kRounding = 1e-6;
    if (c == '\t') return (std::floor(x / tabPitch_ + kRounding) + 1) * tabPitch_;
    return x + advances_[static_cast<unsigned char>(c)];
}

double LineLayout::Extent(std::string_view text, double start) const {
    for (const char c : text) start = Advance(start, c);
    return start;
}

int LineLayout::HitTestColumn(std::string_view line, double x) const {
    int column = 0;
    for (double left = 0; column < std::ssize(line); ++column) {
        const double right = Advance(left, line[column]);
        if (x < (left + right) / 2) break;
        left = right;
    }
    return column;
}

int LineLayout::FirstColumnToFit(std::string_view line, double room) const {
    if (static_cast<double>(line.size()) * widest_ <= room) return 0;
    const double end = Extent(line);
    int column = 0;
    for (double left = 0; end - left > room && column < std::ssize(line); ++column) {
        left = Advance(left, line[column]);
    }
    return column;
}

void LineLayout::Draw(QPainter& painter, QPointF origin, std::string_view part, double x) const {
    painter.setFont(font_);
    while (!part.empty()) {
        const std::string_view word = part.substr(0, part.find('\t'));
        QString glyphs;
        for (const char c : word) glyphs += Glyph(c);
        painter.drawText(origin + QPointF(x, ascent_), glyphs);

        const std::string_view withTab = part.substr(0, word.size() + 1);
        x = Extent(withTab, x);
        part.remove_prefix(withTab.size());
    }
}

}  // namespace vorna
