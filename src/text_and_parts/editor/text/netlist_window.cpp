#include "text_and_parts/editor/text/netlist_window.h"

#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "shell/app_context.h"
#include "shell/run/run_commands.h"
#include "text_and_parts/editor/text/text_commands.h"

namespace vorna {
namespace {

constexpr char kSaveFilters[] =
    "Netlists (*.cir;*.net;*.sp)|*.cir;*.net;*.sp;*.spi|ASCII Text files (*.txt)|*.txt|"
    ".measure script files (*.meas)|*.meas|All Files (*.*)|*.*||";

MenuItem MarchingWavesMenu() {
    return {"Marching &Waves", {cmd::kRestartMarching, cmd::kPauseMarching, cmd::kClearWaveforms}};
}

MenuItems ContextMenu() {
    using namespace cmd;
    return {kRun,  kHalt,  MarchingWavesMenu(), kSeparator, kUndo,         kRedo, kSeparator, kCut,
            kCopy, kPaste, kSeparator,          kFind,      kVisibleTraces};
}

WindowLayout NetlistLayout() {
    using namespace cmd;
    WindowLayout layout = TextWindowLayout({kVisibleTraces, kViewErrorLog});
    layout.menus.push_back({"&Simulate",
                            {kRun, kPause, kHalt, kSeparator, MarchingWavesMenu(), kSeparator,
                             kTurnOffSemiconductorCapacitance}});
    layout.toolbar.insert(layout.toolbar.end(), {kSeparator, kVisibleTraces, kViewErrorLog});
    layout.shortcuts = {{NetlistAction::GoToLine, text::kGoToLine},
                        {NetlistAction::Run, kRun},
                        {NetlistAction::Pause, kPause},
                        {NetlistAction::Halt, kHalt},
                        {NetlistAction::Undo, kUndo},
                        {NetlistAction::Redo, kRedo}};
    return layout;
}

}  // namespace

bool CNetListDoc::OnSaveDocument(const fs::path& path) {
    Context().Settings().RememberWorkingDirectory(path);
    return TextDocument::OnSaveDocument(path);
}

std::unique_ptr<View> CNetListDoc::CreateView() {
    return std::make_unique<CNetListView>(*this);
}

FileRequest CNetListDoc::SaveAsRequest() const {
    FileRequest request = TextDocument::SaveAsRequest();
    request.filters = ParseFileFilters(kSaveFilters);
    if (Path().empty()) {
        const std::string name = Title().substr(0, Title().find_first_of(" #%;/\\"));
        request.proposal = Context().Settings().workingDirectory / (name + Template().extension);
    }
    return request;
}

CNetListView::CNetListView(CNetListDoc& document)
    : CSpiceEditView(document, ContextMenu()),
      context_(document.Context()),
      results_(*this, context_, RunKind::Netlist, {.prepare = [this] { return SaveForRun(); }}) {
    results_.BindCommands();
    connect(&Editor(), &TextEditor::EscapePressed, this,
            [this] { results_.SkipOperatingPointMethod(); });
    connect(&Editor(), &TextEditor::PointerMoved, this,
            [this] { context_.Status().SetHintHold(false); });
}

void CNetListView::OnInitialUpdate() {
    results_.Files().SetRunFileNames(GetDocument().Path());
    if (std::exchange(context_.Launch().openingFromCommandLine, false)) results_.Run();
}

bool CNetListView::SaveForRun() {
    Document& document = GetDocument();
    if (document.Path().empty()) {
        if (!document.SaveAs()) return false;
        results_.Files().SetRunFileNames(document.Path());
    } else if ((document.IsModified() || !FileExists(document.Path())) && !document.Save()) {
        Ask({"Trouble writing file back to disk for spice RUN", Buttons::Ok, MessageIcon::Error,
             "Error"});
        return false;
    }
    return true;
}

void RegisterNetlistWindow(AppContext& context) {
    context.RegisterTemplate(TemplateId::Netlist, NetlistLayout(),
                             [&context] { return std::make_unique<CNetListDoc>(context); });
}

}  // namespace vorna
