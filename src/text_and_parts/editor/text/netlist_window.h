/// Netlists as documents, in a text window that can also run them.
#pragma once

#include "text_and_parts/editor/text/spice_edit_view.h"
#include "waveform/viewer/results/run_results.h"

namespace vorna {

class CNetListDoc : public TextDocument {
public:
    using TextDocument::TextDocument;

protected:
    bool OnSaveDocument(const std::filesystem::path& path) override;
    std::unique_ptr<View> CreateView() override;
    FileRequest SaveAsRequest() const override;
};

class CNetListView : public CSpiceEditView {
public:
    explicit CNetListView(CNetListDoc& document);

    RunResults& Results() { return results_; }

    void OnInitialUpdate() override;
    void OnClose() override { results_.Close(); }

private:
    QString PrintTitle() const override { return "Wendril netlist"; }
    bool SaveForRun();

    AppContext& context_;
    RunResults results_;
};

void RegisterNetlistWindow(AppContext& context);

}  // namespace vorna
