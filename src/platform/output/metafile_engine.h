/// The paint engine that turns QPainter's calls into metafile records.
#pragma once

#include <QPaintEngine>
#include <optional>

#include "platform/output/metafile_records.h"

namespace vorna::wmf {

/// Transforms are applied here, since the format has none; a clip is its bounding rectangle.
class PaintEngine : public QPaintEngine {
public:
    // With every feature claimed, QPainter passes on transforms, clips and paths as they are and
    // does not emulate them, so they have to be handled here. The stream is not owned and must
    // outlive the engine.
    explicit PaintEngine(RecordStream& records) : QPaintEngine(AllFeatures), records_(records) {}

    Type type() const override { return User; }
    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& changed) override;

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    void drawEllipse(const QRectF& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF& position, const QTextItem& item) override;

private:
    void BeginClipScope();
    void UpdateClip();
    double Scale() const;
    void SelectPen(const QPen& pen);
    void SelectBrush();
    void SelectFont(const QFont& font, bool greek);
    // Fill and Stroke take points already mapped to device coordinates and apply no transform
    // themselves.
    void Fill(const QList<QPolygonF>& outlines, Qt::FillRule rule);
    void Stroke(const QPolygonF& line);

    RecordStream& records_;
    QTransform transform_;
    // The clip of the present scope in device coordinates, empty when it has none. It must match
    // what was last written, or UpdateClip would skip a needed change.
    std::optional<QRectF> clip_;
};

}  // namespace vorna::wmf
