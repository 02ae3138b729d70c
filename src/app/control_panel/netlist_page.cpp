#include "app/control_panel/netlist_page.h"

#include <QCheckBox>

#include "platform/dialogs/messages.h"

namespace vorna {

CSimOptNetlistPage::CSimOptNetlistPage(AppContext& context)
    : OptionPage(context, Remembered::Starred) {
    AddFlags(Body(), Settings().netlist,
             {{"Convert  'µ' to 'u' [*]", &NetlistSettings::noGreekMus},
              {"Reverse comp. order", &NetlistSettings::reverseComponentOrder},
              {"Default Devices[*]", &NetlistSettings::defaultDeviceModels},
              {"Default Libraries[*]", &NetlistSettings::defaultDeviceLibraries}});
    if (Settings().modes.project == ProjectMode::Dorvane)
        AddProjectOptions(Body().Group("Dorvane Options"));
}

void CSimOptNetlistPage::AddProjectOptions(Form form) {
    NetlistSettings& netlist = Settings().netlist;
    form.Choice("Library:", Option(netlist, &NetlistSettings::libraryDialect),
                {"PSpice", "hspice"});
    const QCheckBox* shrink =
        form.Check("Allow Shrink", Option(netlist, &NetlistSettings::allowShrink));
    const QCheckBox* quiet = form.Check("Suppress Netlist Warnings",
                                        Option(netlist, &NetlistSettings::suppressWarnings));
    const auto showListing = [=, this, &netlist] {
        netlist.allowShrink = shrink->isChecked();
        netlist.suppressWarnings = quiet->isChecked();
        ShowLvsNetlist();
    };
    AddButtons(form, {{"LVS", showListing}});
}

void CSimOptNetlistPage::ShowLvsNetlist() const {
    std::vector<Document*> schematics = Context().Documents().All();
    std::erase_if(schematics, [this](const Document* document) {
        return &document->Template() != Context().Template(TemplateId::Schematic);
    });
    if (schematics.size() != 1) {
        return ShowMessage(
            "There must be exactly one schematic open when you execute this command.");
    }
    Context().Hooks().showLvsNetlist(schematics.front()->GetView());
}

}  // namespace vorna
