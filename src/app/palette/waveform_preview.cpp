#include "app/palette/waveform_preview.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "app/palette/palette_items.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr int kTraceCount = WaveformColorTable::kTraceCount;
constexpr int kColumns = 6;
constexpr int kRows = 4;
constexpr int kLabelHeight = 22;
constexpr int kTickLength = 5;
constexpr double kLineReach = 3;
constexpr double kFrameReach = 2;
constexpr QRect kPlot(54, 58, 408, 208);
constexpr QRect kAxisLabel(2, kPlot.center().y() - kLabelHeight / 2, 42, kLabelHeight);

QRect TraceLabelArea(int trace) {
    const int width = kPlot.width() / kColumns;
    return {kPlot.x() + trace % kColumns * width, 8 + trace / kColumns * kLabelHeight, width,
            kLabelHeight};
}

QString TraceName(int trace) {
    return QString("V(%1)").arg(trace + 1);
}

int ColumnX(int column) {
    return kPlot.x() + column * kPlot.width() / kColumns;
}

int RowY(int row) {
    return kPlot.y() + row * kPlot.height() / kRows;
}

void AddLine(QPainterPath& path, QPoint from, QPoint step) {
    path.moveTo(from);
    path.lineTo(from + step);
}

QPainterPath GridPath() {
    QPainterPath path;
    for (int column = 1; column < kColumns; ++column)
        AddLine(path, {ColumnX(column), kPlot.y()}, {0, kPlot.height()});
    for (int row = 1; row < kRows; ++row) AddLine(path, {kPlot.x(), RowY(row)}, {kPlot.width(), 0});
    return path;
}

QPainterPath FramePath() {
    QPainterPath path;
    path.addRect(kPlot);
    for (int column = 0; column <= kColumns; ++column)
        AddLine(path, {ColumnX(column), RowY(kRows)}, {0, kTickLength});
    for (int row = 0; row <= kRows; ++row) AddLine(path, {kPlot.x(), RowY(row)}, {-kTickLength, 0});
    return path;
}

/// Three periods of a sine.
QPainterPath TracePath() {
    const double middle = RowY(kRows / 2);
    QPainterPath path(QPointF(kPlot.x(), middle));
    for (int x = 1; x <= kPlot.width(); ++x) {
        const double angle = x * 6 * std::numbers::pi / kPlot.width();
        path.lineTo(kPlot.x() + x, middle - std::sin(angle) * kPlot.height() / 4);
    }
    return path;
}

}  // namespace

void WaveformPreview::ShowItem(int item) {
    if (item < kTraceCount) trace_ = item;
    inactiveAxis_ = item == static_cast<int>(WaveformItem::InactiveAxis);
}

PalettePreview::Hit WaveformPreview::HitTest(QPoint point) const {
    for (int trace = 0; trace < kTraceCount; ++trace) {
        const QRect label =
            fontMetrics().boundingRect(TraceLabelArea(trace), Qt::AlignCenter, TraceName(trace));
        if (label.contains(point)) return {trace, "trace " + TraceName(trace)};
    }
    if (IsNearPath(point, TracePath(), kLineReach)) return {trace_, "trace " + TraceName(trace_)};
    if (IsNearPath(point, GridPath(), kLineReach)) return {WaveformItem::Grid, "Grid"};
    if (IsNearPath(point, FramePath(), kFrameReach) || kAxisLabel.contains(point)) {
        return {inactiveAxis_ ? WaveformItem::InactiveAxis : WaveformItem::Axis, "Axis"};
    }
    return {WaveformItem::Background, "Background"};
}

void WaveformPreview::Draw(QPainter& painter) const {
    painter.fillRect(rect(), ToQColor(colors_.Background()));
    for (int trace = 0; trace < kTraceCount; ++trace) {
        painter.setPen(ToQColor(colors_.Trace(trace)));
        painter.drawText(TraceLabelArea(trace), Qt::AlignCenter, TraceName(trace));
    }
    painter.strokePath(GridPath(), QPen(ToQColor(colors_.grid), 1, Qt::DotLine));

    painter.setPen(ToQColor(inactiveAxis_ ? colors_.inactiveAxis : colors_.Axis()));
    painter.drawPath(FramePath());
    painter.drawText(kAxisLabel, Qt::AlignRight | Qt::AlignVCenter, "Axis");

    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(TracePath(), QPen(ToQColor(colors_.Trace(trace_)), 1.5));
}

}  // namespace vorna
