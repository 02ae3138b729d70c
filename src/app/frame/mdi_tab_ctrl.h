/// The strip of tabs over the document windows, sorted by title.
#pragma once

#include <QTabBar>
#include <vector>

namespace vorna {

class Document;
class DocumentManager;

class MdiTabCtrl : public QTabBar {
public:
    explicit MdiTabCtrl(DocumentManager& documents);

    /// Follows the open documents. The tabs show from two on, if they are enabled.
    void UpdateTabs();

    /// The tabs stay hidden during a print preview.
    void SetPreviewMode(bool previewing);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Activate(int tab);
    void Maximize(int tab);

    DocumentManager& documents_;
    std::vector<Document*> tabDocuments_;
    bool previewing_ = false;
};

}  // namespace vorna
