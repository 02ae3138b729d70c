/*
 * Opens the model libraries and plot definitions as plain text documents: one document class
 * serves five templates, and each document creates its own view.
 */
#include "text_and_parts/editor/text/text_library_window.h"

#include "platform/qt_text.h"
#include "shell/app_context.h"
#include "text_and_parts/editor/text/text_commands.h"

namespace vorna {

std::unique_ptr<View> CTextlibDoc::CreateView() {
    return std::make_unique<CTextlibView>(*this);
}

CTextlibView::CTextlibView(CTextlibDoc& document)
    : CSpiceEditView(document, {cmd::kFind, kSeparator, cmd::kUndo, cmd::kRedo, kSeparator,
                                cmd::kCut, cmd::kCopy, cmd::kPaste}) {}

QString CTextlibView::PrintTitle() const {
    return PathToQString(GetDocument().Path());
}

void RegisterTextLibraryWindows(AppContext& context) {
    for (const TemplateId id :
         {TemplateId::DiodeLibrary, TemplateId::MosfetLibrary, TemplateId::BipolarLibrary,
          TemplateId::JfetLibrary, TemplateId::PlotDefinitions}) {
        // The factory keeps a reference to `context`, which must therefore outlive it. The five
        // kinds differ here only in their id, not in layout or document class.
        context.RegisterTemplate(id, TextWindowLayout(),
                                 [&context] { return std::make_unique<CTextlibDoc>(context); });
    }
}

}  // namespace vorna
