/// The control panel: nine pages of options.
#pragma once

#include <vector>

#include "platform/dialogs/form.h"
#include "settings/profile_settings.h"

namespace vorna {

class AppContext;
class OptionPage;

class CSimOptionSheet : public FormDialog {
public:
    explicit CSimOptionSheet(AppContext& context);

    void reject() override;

private:
    /// Stores nothing unless every page that was shown holds good values.
    bool ApplyPages();

    AppContext& context_;
    DraftingSettings draftingAtStart_;
    std::vector<OptionPage*> pages_;
};

}  // namespace vorna
