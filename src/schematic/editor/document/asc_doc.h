/// The document of a schematic file. One of the older editor (".sch") is converted when it is read
/// and saved as ".asc".
#pragma once

#include "schematic/editor/document/drx_doc.h"

namespace vorna {

class CAscDoc : public CDrxDoc {
    Q_OBJECT

public:
    using CDrxDoc::CDrxDoc;

    bool Save() override;
    bool SaveAs() override;

signals:
    /// Save As has written the file and the document has its new path.
    void SavedAs();

protected:
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;
    std::unique_ptr<View> CreateView() override;
    FileRequest SaveAsRequest() const override;

private:
    /// The file to write, which the user has agreed to replace; nothing after Cancel or a refusal.
    std::optional<std::filesystem::path> ChooseSaveAsTarget() const;
};

}  // namespace vorna
