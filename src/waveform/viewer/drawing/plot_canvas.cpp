/*
 * Gathers the choices that depend on the medium, so that code which draws a plot need not ask
 * where it goes. The constructor derives the font metrics and the dot size from the painter's
 * device and sets the painter's font, so measured and drawn text agree. Colours and pens are then
 * worked out anew at each call from the settings, which are held by reference and must outlive the
 * canvas.
 */
#include "waveform/viewer/drawing/plot_canvas.h"

#include <QApplication>
#include <QPainter>

#include "platform/qt_text.h"
#include "settings/profile_settings.h"
#include "shell/controls/omega_text.h"

namespace vorna {
namespace {

constexpr double kScreenDotsPerInch = 96;
constexpr double kCurveWidth = 1.5;

/// Paper is white whatever the palette, so its dark colour is the one that prints the axes.
QColor InkColor(const WaveformColorTable& colors) {
    const QColor background = ToQColor(colors.Background());
    const QColor axis = ToQColor(colors.Axis());
    // The darker of the two is taken, and the background wins a tie.
    return background.lightness() <= axis.lightness() ? background : axis;
}

}  // namespace

QFont PlotFont(const ProfileSettings& settings) {
    // The system font keeps its own size, so the size from the settings counts for the other
    // choice alone.
    if (settings.waveforms.font == WaveformFont::System) return QApplication::font();
    return QFont("Arial", settings.waveforms.fontSize, QFont::Bold);
}

PlotTextMeasure::PlotTextMeasure(const ProfileSettings& settings, const QPaintDevice* device)
    : metrics_(PlotFont(settings), device), useOmega_(settings.waveforms.useOmegaForOhm) {}

QString PlotTextMeasure::Shown(std::string_view text) const {
    return OmegaDisplayText(ToQString(text), useOmega_);
}

QSize PlotTextMeasure::MeasurePlotText(std::string_view text) const {
    return {metrics_.horizontalAdvance(Shown(text)), metrics_.height()};
}

TextWidthFunction PlotTextMeasure::TextWidths() const {
    // The function captures `this`, so it must not be used after the measure is gone.
    return [this](std::string_view text) { return MeasurePlotText(text).width(); };
}

AnnotationMetrics PlotTextMeasure::ForAnnotations() const {
    return {.halfLabelHeight = TextHeight() / 2,
            .letter = {MeasurePlotText("X").width(), TextHeight()},
            .textWidth = TextWidths()};
}

PlotCanvas::PlotCanvas(QPainter& painter, PlotMedium medium, const ProfileSettings& settings)
    : PlotTextMeasure(settings, medium == PlotMedium::Printer ? painter.device() : nullptr),
      painter_(painter),
      medium_(medium),
      settings_(settings),
      dot_(medium == PlotMedium::Printer ? painter.device()->logicalDpiY() / kScreenDotsPerInch
                                         : 1) {
    painter_.setFont(PlotFont(settings));
}

Notation PlotCanvas::NumberNotation() const {
    return settings_.NumberNotation();
}

bool PlotCanvas::IsMonochrome() const {
    // Applies to a metafile as well as to a printer.
    return !IsScreen() && settings_.monochromePrinting;
}

QColor PlotCanvas::PaletteColor(std::size_t index) const {
    if (IsMonochrome()) return Qt::black;
    const auto& entries = settings_.colors.waveform.entries;
    // An index past the end of the palette takes its last colour.
    return ToQColor(entries[std::min(index, entries.size() - 1)]);
}

QColor PlotCanvas::FrameColor(bool activePane) const {
    const WaveformColorTable& colors = settings_.colors.waveform;
    if (IsScreen()) return ToQColor(activePane ? colors.Axis() : colors.inactiveAxis);
    return IsMonochrome() ? Qt::black : InkColor(colors);
}

QColor PlotCanvas::GridColor() const {
    return IsMonochrome() ? QColor(0x80, 0x80, 0x80) : ToQColor(settings_.colors.waveform.grid);
}

bool PlotCanvas::LacksEllipses() const {
    return medium_ == PlotMedium::Printer && settings_.modes.wine;
}

QColor PlotCanvas::CursorColor() const {
    if (!IsScreen()) return Qt::black;
    // The complement of the background, so the cursor stands out on a dark and on a light palette.
    return ToQColor(Rgb::FromHex(~settings_.colors.waveform.Background().Hex()));
}

QColor PlotCanvas::AnnotationColor(std::size_t index) const {
    return index < WaveformColorTable::kFirstTrace ? FrameColor(true) : PaletteColor(index);
}

QPen PlotCanvas::FinePen(const QColor& color, Qt::PenStyle style) const {
    // At 6.25 dots the pen is 3.75 wide, and it never gets thinner than 1. Square caps let solid
    // lines meet at corners; flat ones keep dashes from growing into their gaps.
    return QPen(color, std::max(1.0, 0.6 * dot_), style,
                style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
}

QPen PlotCanvas::CurvePen(const QColor& color, Qt::PenStyle style) const {
    return QPen(color, IsScreen() ? kCurveWidth : dot_, style, Qt::FlatCap, Qt::RoundJoin);
}

void PlotCanvas::DrawText(QPoint anchor, std::string_view text, Qt::Alignment alignment) const {
    if (text.empty()) return;
    // Measured through `Shown`, as it is drawn, because the omega changes the width.
    const QSize size = MeasurePlotText(text);
    if (alignment & Qt::AlignRight) anchor.rx() -= size.width();
    if (alignment & Qt::AlignHCenter) anchor.rx() -= size.width() / 2;
    if (alignment & Qt::AlignBottom) anchor.ry() -= size.height();
    if (alignment & Qt::AlignVCenter) anchor.ry() -= size.height() / 2;
    // Qt places text by its baseline, so the ascent leads down from the top edge to it.
    painter_.drawText(anchor.x(), anchor.y() + Metrics().ascent(), Shown(text));
}

}  // namespace vorna
