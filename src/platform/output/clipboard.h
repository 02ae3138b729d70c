/// Text and pictures on the clipboard.
#pragma once

#include <string>
#include <string_view>

class QPixmap;

namespace vorna {

void SetClipboardText(std::string_view latin1);

/// Latin-1; empty when the clipboard holds no text.
std::string ClipboardText();
bool ClipboardHasText();

void SetClipboardPicture(const QPixmap& picture);

}  // namespace vorna
