/*
 * Passes text and pictures to and from the application's clipboard, converting text between
 * Latin-1 and QString on the way.
 */
#include "platform/output/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>

#include "platform/qt_text.h"

namespace vorna {

void SetClipboardText(std::string_view latin1) {
    QGuiApplication::clipboard()->setText(ToQString(latin1));
}

std::string ClipboardText() {
    return ToLatin1(QGuiApplication::clipboard()->text());
}

bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may hand out no data object at all.
    return data && data->hasText();
}

void SetClipboardPicture(const QPixmap& picture) {
    QGuiApplication::clipboard()->setPixmap(picture);
}

}  // namespace vorna
