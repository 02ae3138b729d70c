/// The pages of the control panel that set up simulations.
#pragma once

#include "app/control_panel/option_page.h"

namespace vorna {

/// "Compression"
class CSimOptFilePage : public OptionPage {
public:
    explicit CSimOptFilePage(AppContext& context);
};

/// "Save Defaults"
class CSimOptSavePage : public OptionPage {
public:
    explicit CSimOptSavePage(AppContext& context);
};

/// "SPICE"
class CSimOptSpicePage : public OptionPage {
public:
    explicit CSimOptSpicePage(AppContext& context);

private:
    void AddBypassBox(Form form);
    void AddSolverChoice(Form form);
};

/// "Hacks!"
class CSimOptHackPage : public OptionPage {
public:
    explicit CSimOptHackPage(AppContext& context);
};

}  // namespace vorna
