/*
 * Turns SVG resources into icons and pointers. Both are drawn by RenderSvg, which works at the
 * exact pixel size and keeps its pictures in Qt's application-wide pixmap cache. An icon only
 * remembers its resource and is drawn when Qt asks for a size; a pointer is drawn for the screen's
 * pixel ratio as soon as it is requested.
 */
#include "platform/artwork.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr QSize kCursorSize(32, 32);
constexpr double kDisabledOpacity = 0.3;

QString IconResource(std::string_view name) {
    return ":/icons/" + ToQString(name) + ".svg";
}

QPixmap RenderSvg(const QString& resource, QSize size, double opacity = 1) {
    // The key must name everything that changes the picture, as in ":/icons/wire.svg 32x32 0.3". A
    // new parameter left out of it would bring back the wrong pixmap.
    const QString key =
        QString("%1 %2x%3 %4").arg(resource).arg(size.width()).arg(size.height()).arg(opacity);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;

    QImage drawing(size, QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    QPainter painter(&drawing);
    QSvgRenderer renderer(resource);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    // This mode keeps the drawing's colours and multiplies its alpha by that of the fill, so the
    // black never shows. At opacity 0.3 an opaque pixel ends with alpha 0.3.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(drawing.rect(), QColor::fromRgbF(0, 0, 0, float(opacity)));
    painter.end();

    pixmap = QPixmap::fromImage(drawing);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

/// Draws an icon sharply at any size, and faded when it is disabled.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString resource) : resource_(std::move(resource)) {}

    QIconEngine* clone() const override { return new SvgIconEngine(resource_); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        if (size.isEmpty()) return {};
        return RenderSvg(resource_, size, mode == QIcon::Disabled ? kDisabledOpacity : 1);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Renders in device pixels but draws into the logical rectangle: 16x16 at a ratio of 2
        // becomes a 32x32 pixmap, shown pixel for pixel.
        const QSize pixels = rect.size() * painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixels, mode, state));
    }

private:
    QString resource_;
};

/// The root element's attribute data-hotspot="x y".
QPoint ReadHotSpot(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    xml.readNextStartElement();
    const QString spot = xml.attributes().value("data-hotspot").toString();
    // "12 4" gives (12, 4). A missing attribute reads as empty text, which converts to 0, so the
    // hot spot is then the top left corner.
    return {spot.section(' ', 0, 0).toInt(), spot.section(' ', 1, 1).toInt()};
}

}  // namespace

QIcon Icon(std::string_view name) {
    if (name.empty()) return {};
    return QIcon(new SvgIconEngine(IconResource(name)));
}

std::string IconSvg(std::string_view name) {
    QFile file(IconResource(name));
    return file.open(QFile::ReadOnly) ? file.readAll().toStdString() : std::string();
}

QCursor Cursor(std::string_view name) {
    const QString resource = ":/cursors/" + ToQString(name) + ".svg";
    const double scale = qGuiApp->devicePixelRatio();
    QPixmap shape = RenderSvg(resource, kCursorSize * scale);
    // Changes this copy only; the cached pixmap keeps its ratio. At 1.5 the shape has 48x48 pixels
    // but still measures 32x32, so the hot spot needs no scaling.
    shape.setDevicePixelRatio(scale);
    const QPoint spot = ReadHotSpot(resource);
    return QCursor(shape, spot.x(), spot.y());
}

WaitCursor::WaitCursor() {
    // Qt stacks override pointers, so these objects may be nested, and each destructor takes off
    // one entry.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace vorna
