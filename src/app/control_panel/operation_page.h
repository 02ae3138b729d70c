/// The control panel's "Operation" page: live waveforms, and what becomes of the files of a run.
#pragma once

#include "app/control_panel/option_page.h"

namespace vorna {

class CSimOptOperPage : public OptionPage {
public:
    explicit CSimOptOperPage(AppContext& context);

    void Apply() override;
    void ResetToDefaults() override;

private:
    void AddMemoryChoice();

    QLineEdit* tempDirectory_;
};

}  // namespace vorna
