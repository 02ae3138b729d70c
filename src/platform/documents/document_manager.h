/// The open documents and their windows: making, opening, finding, activating and closing them, and
/// the list of recent files.
#pragma once

#include <QObject>
#include <filesystem>
#include <vector>

#include "platform/documents/document.h"
#include "platform/documents/view.h"

class QMdiArea;

namespace vorna {

struct ProfileSettings;

class DocumentManager : public QObject {
    Q_OBJECT

public:
    /// Sets up a document that was just made, before it is read.
    using Preparation = std::function<void(Document&)>;

    DocumentManager(QMdiArea& area, ProfileSettings& settings);
    ~DocumentManager() override;

    /// An empty document in a new window; with a path it has that name though no file exists yet.
    /// Like Open it returns null after a failure that has been reported.
    Document* New(const DocumentTemplate& kind, const std::filesystem::path& path = {},
                  const Preparation& prepare = {});
    /// Reads the file into a new window, even if another shows it already.
    Document* Open(const DocumentTemplate& kind, const std::filesystem::path& path,
                   AddToRecent recent = AddToRecent::Yes, const Preparation& prepare = {});
    /// Brings the file's window forward if it has one, else opens it.
    Document* OpenOrActivate(const DocumentTemplate& kind, const std::filesystem::path& path,
                             AddToRecent recent = AddToRecent::Yes);

    /// In the order in which they were opened; `All<CAscDoc>()` gives those of one class.
    template <class Kind = Document>
    std::vector<Kind*> All() const {
        std::vector<Kind*> documents;
        for (Document* document : documents_) {
            if (auto* match = dynamic_cast<Kind*>(document)) documents.push_back(match);
        }
        return documents;
    }

    template <class Kind = View>
    std::vector<Kind*> Views() const {
        std::vector<Kind*> views;
        for (const Document* document : documents_) {
            if (auto* match = dynamic_cast<Kind*>(&document->GetView())) views.push_back(match);
        }
        return views;
    }

    Document* FindOpenDocument(const DocumentTemplate& kind,
                               const std::filesystem::path& path) const;
    Document* FindOpenDocumentAnyTemplate(const std::filesystem::path& path) const;

    /// The one that gets the commands; null only when none is open.
    Document* ActiveDocument() const { return active_; }
    View* ActiveView() const { return active_ ? &active_->GetView() : nullptr; }
    void Activate(Document& document);

    /// A window that opens alone is maximised. False while several files are opened together.
    bool IsSingleDocumentOpen() const { return documents_.size() == 1 && !openingSeveral_; }
    void SetOpeningSeveral(bool openingSeveral) { openingSeveral_ = openingSeveral; }

    /// Closes without asking to save. The document is deleted later, so it may close itself.
    void Discard(Document& document);
    /// Closes each document whose save question allows it.
    void CloseEverything();
    /// Asks every save question and then closes all, or none if one was cancelled.
    bool CloseAllOrNone();
    /// For shutting down: discards every document and deletes it at once.
    void DestroyAll();

    /// One above the other, side by side, or overlapping; the active window comes first.
    void TileHorizontally();
    void TileVertically();
    void Cascade();

    void AddRecentFile(const std::filesystem::path& path);
    void RemoveRecentFile(const std::filesystem::path& path);

    QMdiArea& Area() const { return area_; }
    ProfileSettings& Settings() const { return settings_; }

signals:
    /// A document was opened, closed or retitled, or another became the active one.
    void DocumentsChanged();

private:
    std::unique_ptr<Document> Create(const DocumentTemplate& kind, const Preparation& prepare);
    Document* ShowInWindow(std::unique_ptr<Document> owned);
    void SetActive(Document* document);
    bool IsOpen(const Document* document) const;
    void Tile(Qt::Orientation stacking);

    QMdiArea& area_;
    ProfileSettings& settings_;
    std::vector<Document*> documents_;
    std::vector<Document*> activationOrder_;  ///< The active one is last.
    Document* active_ = nullptr;
    std::map<const DocumentTemplate*, int> untitledCounts_;
    bool openingSeveral_ = false;
};

/// Tells the user that there is no such file.
void ShowFileNotFound(const std::filesystem::path& path);

}  // namespace vorna
