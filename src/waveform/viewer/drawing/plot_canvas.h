/// A painter together with what differs between the screen, a printer and a metafile: the font, the
/// colours and the width of a line. Everything in a plot is drawn and measured through it.
#pragma once

#include <QFontMetrics>
#include <QPen>
#include <string_view>

#include "waveform/viewer/model/annotations.h"

class QPainter;

namespace vorna {

struct ProfileSettings;

enum class PlotMedium { Screen, Printer, Metafile };

QFont PlotFont(const ProfileSettings& settings);

/// Measures texts as a plot shows them, with an omega for "ohm" if the user likes.
class PlotTextMeasure {
public:
    /// Without a device, for the screen.
    explicit PlotTextMeasure(const ProfileSettings& settings, const QPaintDevice* device = nullptr);

    QString Shown(std::string_view text) const;
    QSize MeasurePlotText(std::string_view text) const;
    int TextHeight() const { return metrics_.height(); }
    /// These two refer to this object.
    TextWidthFunction TextWidths() const;
    AnnotationMetrics ForAnnotations() const;
    const QFontMetrics& Metrics() const { return metrics_; }

private:
    QFontMetrics metrics_;
    bool useOmega_;
};

class PlotCanvas : public PlotTextMeasure {
public:
    PlotCanvas(QPainter& painter, PlotMedium medium, const ProfileSettings& settings);

    QPainter& Painter() const { return painter_; }
    PlotMedium Medium() const { return medium_; }
    bool IsScreen() const { return medium_ == PlotMedium::Screen; }
    Notation NumberNotation() const;
    /// The device's dots in one pixel of the screen.
    double Dot() const { return dot_; }
    /// A printer that draws no ellipses, as under the Windows emulation.
    bool LacksEllipses() const;

    /// Of an entry of the palette; black in monochrome.
    QColor PaletteColor(std::size_t index) const;
    QColor FrameColor(bool activePane) const;
    QColor GridColor() const;
    QColor CursorColor() const;
    /// The indices 0 and 1 stand for the colour of the axes.
    QColor AnnotationColor(std::size_t index) const;

    /// For frames, ticks and grids: one crisp pixel wide.
    QPen FinePen(const QColor& color, Qt::PenStyle style = Qt::SolidLine) const;
    QPen CurvePen(const QColor& color, Qt::PenStyle style = Qt::SolidLine) const;

    /// In the colour of the painter's pen. `alignment` says which point of the text lies at
    /// `anchor`; the default is its top left corner.
    void DrawText(QPoint anchor, std::string_view text, Qt::Alignment alignment = {}) const;

private:
    bool IsMonochrome() const;

    QPainter& painter_;
    PlotMedium medium_;
    const ProfileSettings& settings_;
    double dot_;
};

}  // namespace vorna
