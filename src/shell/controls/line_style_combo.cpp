#include "shell/controls/line_style_combo.h"

#include <QPainter>

#include "platform/qt_text.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr QSize kSampleSize(160, 18);

struct StyleRow {
    Qt::PenStyle pen;
    const char* name;
};

constexpr StyleRow kStyles[] = {
    {Qt::SolidLine, "Solid"},
    {Qt::DashLine, "Dash"},
    {Qt::DotLine, "Dot"},
    {Qt::DashDotLine, "Dash-dot"},
    {Qt::DashDotDotLine, "Dash-dot-dot"},
};

QIcon Sample(Qt::PenStyle style, const ProfileSettings& settings, double pixelRatio) {
    const SchematicColorTable& colors = settings.colors.schematic;
    QPixmap sample(kSampleSize * pixelRatio);
    sample.setDevicePixelRatio(pixelRatio);
    sample.fill(ToQColor(colors[SchematicColor::Background]));

    QPainter painter(&sample);
    painter.drawRect(QRect({}, kSampleSize - QSize(1, 1)));
    const int width = style == Qt::SolidLine ? settings.drafting.penWidth : 1;
    const int middle = kSampleSize.height() / 2;
    painter.setPen(QPen(ToQColor(colors[SchematicColor::ComponentBody]), width, style));
    painter.drawLine(middle, middle, kSampleSize.width() - middle, middle);
    painter.end();
    return sample;
}

}  // namespace

LineStyleCombo::LineStyleCombo(const ProfileSettings& settings, QWidget* parent)
    : QComboBox(parent) {
    setIconSize(kSampleSize);
    for (const StyleRow& style : kStyles) {
        addItem(Sample(style.pen, settings, devicePixelRatio()), "");
        setItemData(count() - 1, style.name, Qt::AccessibleTextRole);
    }
}

}  // namespace vorna
