#include "shell/controls/omega_text.h"

namespace vorna {
namespace {

constexpr QLatin1String kOhmMarker("ohm");
constexpr QChar kOmega(0x03A9);

}  // namespace

bool IsOhmMarkerAt(const QString& text, int index) {
    return index >= 0 && QStringView(text).mid(index).startsWith(kOhmMarker, Qt::CaseInsensitive);
}

QString OmegaDisplayText(QString text, bool useOmega) {
    if (useOmega) text.replace(kOhmMarker, QString(kOmega), Qt::CaseInsensitive);
    return text;
}

}  // namespace vorna
