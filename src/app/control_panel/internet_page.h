/// The control panel's "Internet" page: where downloads come from, and through which proxy.
#pragma once

#include "app/control_panel/option_page.h"

namespace vorna {

class CSimOptInetPage : public OptionPage {
public:
    explicit CSimOptInetPage(AppContext& context);

private:
    void AddSiteChoice();
    void AddConnectionControls();
};

}  // namespace vorna
