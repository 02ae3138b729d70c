/*
 * Moves text between Qt strings and the byte strings of the rest of the program; paths are shown
 * through the same tolerant decoding as messages.
 */
#include "platform/qt_text.h"

#include <QFile>

#include "base/encoding.h"

namespace vorna {
namespace {

constexpr char16_t kGreekMu = 0x03BC;
constexpr char16_t kGreekOmega = 0x03A9;
constexpr char16_t kOhmSign = 0x2126;

}  // namespace

QString ToQString(std::string_view latin1) {
    return QString::fromLatin1(latin1.data(), std::ssize(latin1));
}

std::string ToLatin1(const QString& text) {
    QString plain = text;
    plain.replace(QChar(kGreekMu), QLatin1Char(kMicroSign));
    // Both omegas are spelled out before toLatin1, which would turn either into a question mark;
    // the micro sign fits in Latin-1.
    plain.replace(QChar(kGreekOmega), "ohm").replace(QChar(kOhmSign), "ohm");
    return plain.toLatin1().toStdString();
}

QString DisplayText(std::string_view text) {
    return QString::fromStdString(MixedTextToUtf8(text));
}

QString PathToQString(const std::filesystem::path& path) {
    return DisplayText(path.native());
}

std::filesystem::path ToPath(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

}  // namespace vorna
