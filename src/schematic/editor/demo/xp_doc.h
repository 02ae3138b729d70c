/// The document of a demo circuit: a schematic of a switch-mode supply whose header text gives its
/// output voltage and load current. Its edits never mark it modified, and it is saved only under a
/// name that the user chooses, as ".app" or ".asc".
#pragma once

#include "schematic/editor/demo/demo_circuit.h"
#include "schematic/editor/document/drx_doc.h"

namespace vorna {

class CXpDoc : public CDrxDoc {
    Q_OBJECT

public:
    using CDrxDoc::CDrxDoc;

    const DemoRating& Rating() const { return rating_; }

    /// Save always asks for a name.
    bool Save() override { return SaveAs(); }
    bool SaveAs() override;

protected:
    /// A demo circuit cannot be made empty.
    bool OnNewDocument() override { return false; }
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;
    std::unique_ptr<View> CreateView() override;
    FileRequest SaveAsRequest() const override;
    void MarkEdited() override {}

private:
    DemoRating rating_;
};

}  // namespace vorna
