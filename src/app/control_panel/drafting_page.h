/// The control panel's "Drafting Options" page. What changes the look of a schematic takes effect
/// at once, so that the open windows show it.
#pragma once

#include "app/control_panel/option_page.h"

namespace vorna {

class CSimOptDraftPage : public OptionPage {
public:
    explicit CSimOptDraftPage(AppContext& context);

    void Apply() override;
    void ResetToDefaults() override;

private:
    /// Whether the edit under way in each schematic ends before it is redrawn.
    enum class Redraw { Plain, WithReset };

    void AddLiveFlag(Form form, const char* label, bool DraftingSettings::*member, Redraw redraw);
    void AddThickLinesBox(Form form);
    void AddFontGroup(Form form);
    void RedrawViews(Redraw redraw) const;

    DraftingSettings& drafting_;
};

}  // namespace vorna
