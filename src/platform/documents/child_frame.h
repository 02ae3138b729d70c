/// The window around one view inside the main frame. It owns the view and the document.
#pragma once

#include <QMdiSubWindow>
#include <memory>

namespace vorna {

class Document;
class View;

class CChildFrame : public QMdiSubWindow {
public:
    CChildFrame(std::unique_ptr<Document> document, std::unique_ptr<View> view);
    ~CChildFrame() override;

    Document& GetDocument() const { return *document_; }

    QSize minimumSizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Document> document_;
    std::unique_ptr<View> view_;  ///< After the document, so that it is destroyed before it.
};

}  // namespace vorna
