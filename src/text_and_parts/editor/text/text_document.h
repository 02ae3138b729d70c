/// What netlists and text libraries have in common as documents: a text, kept byte for byte.
#pragma once

#include "platform/documents/document.h"
#include "text_and_parts/library/text/text_buffer.h"

namespace vorna {

class AppContext;

class TextDocument : public Document {
public:
    explicit TextDocument(AppContext& context) : context_(context) {}

    AppContext& Context() const { return context_; }
    TextBuffer& Buffer() { return buffer_; }

protected:
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;

private:
    AppContext& context_;
    TextBuffer buffer_;
};

}  // namespace vorna
