/*
 * Ties a view to its document: activation goes through the document's manager, and wrapped content
 * fills the view and takes its focus.
 */
#include "platform/documents/view.h"

#include <QVBoxLayout>

#include "platform/documents/child_frame.h"
#include "platform/documents/document_manager.h"

namespace vorna {

View::View(Document& document) : document_(document) {
    setFocusPolicy(Qt::StrongFocus);
}

CChildFrame* View::Frame() const {
    // Unchecked cast: a parent must be a CChildFrame.
    return static_cast<CChildFrame*>(parentWidget());
}

void View::Activate() {
    document_.Manager().Activate(document_);
}

void View::SetContent(QWidget* content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(content);
    setFocusProxy(content);
}

}  // namespace vorna
