/// The base of every open file. A document holds the data and reads and writes it; its one View
/// shows it. The DocumentManager owns both.
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/commands/command.h"
#include "platform/dialogs/file_dialogs.h"
#include "platform/documents/document_template.h"

namespace vorna {

class DocumentManager;
class View;

enum class AddToRecent { No, Yes };

class Document : public QObject, public CommandTarget {
    Q_OBJECT

public:
    Document();

    /// Absolute; empty for an untitled document.
    const std::filesystem::path& Path() const { return path_; }
    /// Also retitles the document with the file's name.
    void SetPath(const std::filesystem::path& path, AddToRecent recent = AddToRecent::Yes);

    /// Of its window and its tab.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);

    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }

    /// These two are known from OnNewDocument or OnOpenDocument on.
    const DocumentTemplate& Template() const { return *template_; }
    DocumentManager& Manager() const { return *manager_; }

    /// Exists once the document has been made or read.
    View& GetView() const { return *view_; }

    /// All three return false when the user cancelled or the file could not be written.
    virtual bool Save();
    virtual bool SaveAs();
    /// Writes the file, and only then takes its path and clears the modified flag.
    bool SaveTo(const std::filesystem::path& path);

    /// Asks whether to save a modified document. False means that it must stay open.
    virtual bool SaveModified();

    /// Closes it if SaveModified allows.
    bool Close();

signals:
    void TitleChanged();
    /// The document is leaving the list of open documents; pointers to it must be dropped.
    void Closing();

protected:
    /// The three report their own errors and return false after one.
    virtual bool OnNewDocument() { return true; }
    virtual bool OnOpenDocument(const std::filesystem::path& path) = 0;
    virtual bool OnSaveDocument(const std::filesystem::path& path) = 0;

    virtual std::unique_ptr<View> CreateView() = 0;

    /// After its view's OnClose. The objects themselves are deleted later, from the event loop.
    virtual void OnCloseDocument() {}

    /// After SetPath, also the first one, which comes before the view exists.
    virtual void OnPathChanged() {}

    /// By default: the template's filter and "All Files", and the present name.
    virtual FileRequest SaveAsRequest() const;

private:
    friend class DocumentManager;

    std::filesystem::path path_;
    std::string title_;
    bool modified_ = false;
    const DocumentTemplate* template_ = nullptr;
    DocumentManager* manager_ = nullptr;
    View* view_ = nullptr;
};

}  // namespace vorna
