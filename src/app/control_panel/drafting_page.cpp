#include "app/control_panel/drafting_page.h"

#include <QCheckBox>
#include <QSpinBox>
#include <algorithm>

#include "app/control_panel/preference_dialogs.h"

namespace vorna {
namespace {

using Drafting = DraftingSettings;

constexpr int kLargestUndoHistory = 4096;

/// Steps through the even sizes from 4 to 50, but takes any size that is typed.
class FontSizeSpinBox : public QSpinBox {
public:
    explicit FontSizeSpinBox(std::function<void(int)> stepped) : stepped_(std::move(stepped)) {
        setRange(1, kLargestTyped);
    }

    void stepBy(int steps) override {
        interpretText();
        const int size = value() + 2 * steps;
        setValue(std::clamp(size + size % 2, kSmallest, kLargest));
        stepped_(value());
    }

private:
    static constexpr int kSmallest = 4;
    static constexpr int kLargest = 50;
    static constexpr int kLargestTyped = 999;

    std::function<void(int)> stepped_;
};

int PenWidth(bool thick) {
    return thick ? Drafting::kThickPen : Drafting::kThinPen;
}

}  // namespace

CSimOptDraftPage::CSimOptDraftPage(AppContext& context)
    : OptionPage(context, Remembered::Starred), drafting_(Settings().drafting) {
    std::vector<Form> columns = Body().Columns(2);
    Form left = columns[0];
    if (Settings().modes.project == ProjectMode::None) {
        AddFlags(left, drafting_,
                 {{"Allow direct component pin shorts[*]", &Drafting::allowDirectPinShorts}});
    }
    AddFlags(left, drafting_, {{"Automatically scroll the view[*]", &Drafting::autoPan}});
    AddLiveFlag(left, "Mark text justification anchor points", &Drafting::markTextAnchors,
                Redraw::Plain);
    AddLiveFlag(left, "Mark unconnected pins", &Drafting::markUnconnectedPins, Redraw::Plain);
    AddLiveFlag(left, "Show schematic grid points[*]", &Drafting::showGrid, Redraw::Plain);
    AddFlags(left, drafting_,
             {{"Orthogonal snap wires", &Drafting::orthogonalSnap},
              {"Ortho drag mode[*]", &Drafting::orthogonalDrag},
              {"Cut angled wires during drags", &Drafting::cutAngledWires}});

    Form right = columns[1];
    AddInteger(right, "Un-do history size:", Option(drafting_, &Drafting::undoHistorySize), 0,
               kLargestUndoHistory);
    AddThickLinesBox(right);
    AddFlags(right, drafting_, {{"Show Title Blocks[*]", &Drafting::showTitleBlocks}});
    AddFontGroup(right.Group("Font"));

    AddButtons(
        Body(),
        {{"Color Scheme[*]", [this] { EditColors(Context(), PaletteTab::Schematic, this); }},
         {"Hot Keys[*]", [this] { EditShortcuts(Context(), ShortcutScope::Schematic, this); }}});
}

void CSimOptDraftPage::AddLiveFlag(Form form, const char* label, bool Drafting::*member,
                                   Redraw redraw) {
    connect(form.Check(label, Option(drafting_, member)), &QCheckBox::clicked, this,
            [=, this](bool on) {
                drafting_.*member = on;
                RedrawViews(redraw);
            });
}

void CSimOptDraftPage::AddThickLinesBox(Form form) {
    int& width = Option(drafting_, &Drafting::penWidth);
    auto* box = form.Add("", new QCheckBox("Draft with thick lines[*]"));
    form.Fields().Add({.widget = box,
                       .load = [box, &width] { box->setChecked(width != Drafting::kThinPen); },
                       .store = [box, &width] { width = PenWidth(box->isChecked()); }});
    connect(box, &QCheckBox::clicked, this, [this](bool thick) {
        drafting_.penWidth = PenWidth(thick);
        RedrawViews(Redraw::Plain);
    });
}

void CSimOptDraftPage::AddFontGroup(Form form) {
    int& size = Option(drafting_, &Drafting::fontSize);
    auto* spin = form.Add("Font Size[*]:", new FontSizeSpinBox([this](int stepped) {
                              drafting_.fontSize = stepped;
                              RedrawViews(Redraw::WithReset);
                          }));
    form.Fields().Add({.widget = spin,
                       .load = [spin, &size] { spin->setValue(size); },
                       .store = [spin, &size] { size = spin->value(); }});
    AddLiveFlag(form, "Bold Font[*]", &Drafting::boldFont, Redraw::WithReset);
    AddLiveFlag(form, "Sans Serif[*]", &Drafting::sansSerifFont, Redraw::WithReset);
}

void CSimOptDraftPage::Apply() {
    OptionPage::Apply();
    Context().ResetAllEditModes();
}

void CSimOptDraftPage::ResetToDefaults() {
    OptionPage::ResetToDefaults();
    const Drafting defaults;
    for (const auto flag :
         {&Drafting::showGrid, &Drafting::markUnconnectedPins, &Drafting::markTextAnchors,
          &Drafting::boldFont, &Drafting::sansSerifFont, &Drafting::showTitleBlocks}) {
        drafting_.*flag = defaults.*flag;
    }
    drafting_.fontSize = defaults.fontSize;
    drafting_.penWidth = defaults.penWidth;
    RedrawViews(Redraw::WithReset);
}

void CSimOptDraftPage::RedrawViews(Redraw redraw) const {
    if (redraw == Redraw::WithReset) Context().ResetAllEditModes();
    Context().NotifySettingsChanged();
}

}  // namespace vorna
