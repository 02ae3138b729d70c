/// The control panel's "Netlist Options" page.
#pragma once

#include "app/control_panel/option_page.h"

namespace vorna {

class CSimOptNetlistPage : public OptionPage {
public:
    explicit CSimOptNetlistPage(AppContext& context);

private:
    void AddProjectOptions(Form form);
    void ShowLvsNetlist() const;
};

}  // namespace vorna
