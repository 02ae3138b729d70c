/*
 * Reads and writes the document's text buffer, with file errors turned into a message and a false
 * result.
 */
#include "text_and_parts/editor/text/text_document.h"

#include "base/file.h"
#include "platform/artwork.h"
#include "platform/dialogs/messages.h"

namespace vorna {
namespace {

bool TryOrReport(const std::function<void()>& fileOperation) {
    try {
        // Goes out of scope before the handler runs, so it doesn't cover the message.
        const WaitCursor wait;
        fileOperation();
        return true;
    } catch (const FileError& error) {
        ShowMessage(error.what());
        return false;
    }
}

}  // namespace

bool TextDocument::OnOpenDocument(const std::filesystem::path& path) {
    // If ReadFile throws, the assignment isn't reached and the old text stays.
    return TryOrReport([&] { buffer_ = TextBuffer(ReadFile(path)); });
}

bool TextDocument::OnSaveDocument(const std::filesystem::path& path) {
    return TryOrReport([&] { SaveFile(path, buffer_.Text().WriteText()); });
}

}  // namespace vorna
