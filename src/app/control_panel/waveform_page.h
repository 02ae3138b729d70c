/// The control panel's "Waveforms" page.
#pragma once

#include "app/control_panel/option_page.h"

namespace vorna {

class CSimOptWavePage : public OptionPage {
public:
    explicit CSimOptWavePage(AppContext& context);

    void Apply() override;

private:
    void AddFontControls(Form form);
    void OpenPlotDefinitions() const;

    bool useOmega_;  ///< Has no default to be reset to.
};

}  // namespace vorna
