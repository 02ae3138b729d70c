/// A sample picture in the colours being edited, in which a click picks the item under the pointer.
#pragma once

#include <QWidget>

namespace vorna {

class PalettePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 288;

    /// An item of the tab, and what the hint line calls it.
    struct Hit {
        template <class Item>
        Hit(Item picked, QString name) : item(static_cast<int>(picked)), subject(std::move(name)) {}

        int item;
        QString subject;
    };

    PalettePreview();

    /// Tells the picture which item is being edited.
    virtual void ShowItem(int /*item*/) {}

    virtual Hit HitTest(QPoint point) const = 0;

    /// The hint for a pointer that is not over the picture.
    static QString IdleHint() { return "Click on an item above to change its color."; }

signals:
    void HintChanged(const QString& hint);
    void ItemPicked(int item);

protected:
    virtual void Draw(QPainter& painter) const = 0;

private:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

/// Whether a point lies within `distance` pixels of the lines of a path.
bool IsNearPath(QPoint point, const QPainterPath& path, double distance);

}  // namespace vorna
