/*
 * Builds every page up front from one table and puts each on a tab at the side. The pages hold
 * working copies, so OK goes through ApplyPages, which checks and then applies the pages that were
 * shown and announces the change once. Cancel goes through reject, which compares the schematic
 * font with a copy taken when the sheet was made.
 */
#include "app/control_panel/option_sheet.h"

#include <tuple>

#include "app/control_panel/drafting_page.h"
#include "app/control_panel/internet_page.h"
#include "app/control_panel/netlist_page.h"
#include "app/control_panel/operation_page.h"
#include "app/control_panel/side_tab_widget.h"
#include "app/control_panel/simulation_pages.h"
#include "app/control_panel/waveform_page.h"
#include "platform/artwork.h"

namespace vorna {
namespace {

// Gives all page constructors one function type, so that the table can hold them.
template <class Page>
OptionPage* Make(AppContext& context) {
    return new Page(context);
}

// The order of the rows is the order of the tabs.
constexpr struct {
    const char* title;
    const char* icon;
    OptionPage* (*make)(AppContext&);
} kPages[] = {
    {"Compression", "data-points", Make<CSimOptFilePage>},
    {"Save Defaults", "save", Make<CSimOptSavePage>},
    {"SPICE", "simulation-command", Make<CSimOptSpicePage>},
    {"Drafting Options", "doc-schematic", Make<CSimOptDraftPage>},
    {"Operation", "run", Make<CSimOptOperPage>},
    {"Hacks!", "warning", Make<CSimOptHackPage>},
    {"Internet", "web", Make<CSimOptInetPage>},
    {"Netlist Options", "doc-netlist", Make<CSimOptNetlistPage>},
    {"Waveforms", "doc-waveform", Make<CSimOptWavePage>},
};

// Returns a tuple of references, so the same call serves both to compare the three font members
// and to assign them.
auto SchematicFont(DraftingSettings& drafting) {
    return std::tie(drafting.fontSize, drafting.boldFont, drafting.sansSerifFont);
}

}  // namespace

CSimOptionSheet::CSimOptionSheet(AppContext& context)
    : FormDialog("Control Panel"),
      context_(context),
      draftingAtStart_(context.Settings().drafting) {
    QTabWidget* tabs = Body().Add("", new SideTabWidget);
    setWindowIcon(Icon("control-panel"));
    for (const auto& page : kPages) {
        pages_.push_back(page.make(context));
        tabs->addTab(pages_.back(), Icon(page.icon), page.title);
    }
    AcceptWhen([this] { return ApplyPages(); });
}

/// Of what the pages apply at once, only the schematic font is put back.
void CSimOptionSheet::reject() {
    DraftingSettings& drafting = context_.Settings().drafting;
    // The windows are refreshed only if the font really differs from the one at the start.
    if (SchematicFont(drafting) != SchematicFont(draftingAtStart_)) {
        SchematicFont(drafting) = SchematicFont(draftingAtStart_);
        context_.ResetAllEditModes();
        context_.NotifySettingsChanged();
    }
    FormDialog::reject();
}

bool CSimOptionSheet::ApplyPages() {
    // The checks finish before the first Apply, so a bad value on a later page cannot leave
    // earlier pages already applied.
    for (const OptionPage* page : pages_) {
        if (page->WasShown() && !page->Check()) return false;
    }
    for (OptionPage* page : pages_) {
        if (page->WasShown()) page->Apply();
    }
    context_.NotifySettingsChanged();
    return true;
}

}  // namespace vorna
