/// The model libraries and the plot definitions as documents, in a plain text window.
#pragma once

#include "text_and_parts/editor/text/spice_edit_view.h"

namespace vorna {

class CTextlibDoc : public TextDocument {
public:
    using TextDocument::TextDocument;

protected:
    std::unique_ptr<View> CreateView() override;
};

class CTextlibView : public CSpiceEditView {
public:
    explicit CTextlibView(CTextlibDoc& document);

private:
    QString PrintTitle() const override;
};

void RegisterTextLibraryWindows(AppContext& context);

}  // namespace vorna
