#include "shell/controls/trace_color_combo.h"

#include <QEvent>
#include <QPainter>

#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr QSize kSwatchSize(72, 14);
constexpr char kDefaultText[] = "(default)";

QIcon Swatch(Rgb color) {
    QPixmap swatch(kSwatchSize);
    swatch.fill(ToQColor(color));
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    QIcon icon(swatch);
    icon.addPixmap(swatch, QIcon::Selected);  // Or the highlight would tint it.
    return icon;
}

}  // namespace

TraceColorCombo::TraceColorCombo(const WaveformColorTable& colors, QWidget* parent)
    : QComboBox(parent) {
    setIconSize(kSwatchSize);
    addItem(kDefaultText);
    for (size_t trace = 0; trace < WaveformColorTable::kTraceCount; ++trace) {
        addItem(Swatch(colors.Trace(trace)), {});
    }
    setMaxVisibleItems(count());
}

void TraceColorCombo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) setItemText(0, isEnabled() ? kDefaultText : "N/A");
    QComboBox::changeEvent(event);
}

}  // namespace vorna
