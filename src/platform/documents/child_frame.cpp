/*
 * Ties a document and its view to one MDI window, follows the document's title and turns a request
 * to close the window into Document::Close.
 */
#include "platform/documents/child_frame.h"

#include <QCloseEvent>

#include "platform/artwork.h"
#include "platform/documents/document.h"
#include "platform/documents/view.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr QSize kMinimumSize(150, 100);

}  // namespace

CChildFrame::CChildFrame(std::unique_ptr<Document> document, std::unique_ptr<View> view)
    : document_(std::move(document)), view_(std::move(view)) {
    // The frame also becomes the view's Qt parent. view_ is destroyed before the base class, so
    // the view has left the child list before Qt deletes what remains there.
    setWidget(view_.get());
    setWindowIcon(Icon(document_->Template().icon));

    const auto showTitle = [this] { setWindowTitle(DisplayText(document_->Title())); };
    connect(document_.get(), &Document::TitleChanged, this, showTitle);
    showTitle();
}

// Defined here because unique_ptr needs the complete Document and View to delete them.
CChildFrame::~CChildFrame() = default;

QSize CChildFrame::minimumSizeHint() const {
    return isMinimized() ? QMdiSubWindow::minimumSizeHint() : kMinimumSize;
}

/// The manager takes the window away when the document has agreed.
void CChildFrame::closeEvent(QCloseEvent* event) {
    // Ignored in every case, since the user may still refuse.
    event->ignore();
    document_->Close();
}

}  // namespace vorna
