/*
 * Adds to the base page a font size that depends on the chosen font, and buttons that open other
 * editors. Most values use working copies, but the omega flag lives in a member of the page, so
 * Apply has to copy it to the settings itself. Apply also compares the settings before and after,
 * to decide whether a new font size counts.
 */
#include "app/control_panel/waveform_page.h"

#include <QComboBox>
#include <QSpinBox>
#include <limits>

#include "app/control_panel/preference_dialogs.h"
#include "platform/dialogs/messages.h"
#include "shell/edit_plot_defs.h"

namespace vorna {

CSimOptWavePage::CSimOptWavePage(AppContext& context)
    : OptionPage(context, Remembered::Starred), useOmega_(Settings().waveforms.useOmegaForOhm) {
    AddFlags(Body(), Settings().waveforms,
             {{"Use radian measure in waveform expressions[*]", &WaveformSettings::radianMeasure}});
    Body().Check("Replace \"ohm\" with capital Greek omega[*]", useOmega_);
    AddFontControls(Body());
    // These actions run at once and do not pass through the page's working copies.
    AddButtons(
        Body(),
        {{"Color Scheme[*]", [this] { EditColors(Context(), PaletteTab::Waveform, this); }},
         {"Open Plot Defs", [this] { OpenPlotDefinitions(); }},
         {"Hot Keys[*]", [this] { EditShortcuts(Context(), ShortcutScope::Waveform, this); }}});
}

void CSimOptWavePage::AddFontControls(Form form) {
    WaveformSettings& waveforms = Settings().waveforms;
    QComboBox* font =
        form.Choice("Font[*]:", Option(waveforms, &WaveformSettings::font), {"System", "Arial"});
    QSpinBox* size =
        form.Integer("Font point size[*]:", Option(waveforms, &WaveformSettings::fontSize), 0,
                     std::numeric_limits<int>::max());
    // The size matters only for Arial, so its row is disabled for the system font.
    const auto enableSize = [size](int index) {
        EnableRow(*size, static_cast<WaveformFont>(index) == WaveformFont::Arial);
    };
    // The signal below reports only later changes, so the first state is set by hand.
    enableSize(font->currentIndex());
    connect(font, &QComboBox::currentIndexChanged, this, enableSize);
}

void CSimOptWavePage::Apply() {
    WaveformSettings& waveforms = Settings().waveforms;
    // A copy, taken before the base class overwrites the settings.
    const WaveformSettings before = waveforms;
    OptionPage::Apply();
    waveforms.useOmegaForOhm = useOmega_;
    // If the font was and stays System, a changed size is dropped: 10 before and 12 in the working
    // copy leaves 10. After a switch from Arial to System the new size is kept.
    if (waveforms.font == WaveformFont::System && before.font == WaveformFont::System) {
        waveforms.fontSize = before.fontSize;
    }
}

void CSimOptWavePage::OpenPlotDefinitions() const {
    // The message appears only if the document was opened.
    if (!EditPlotDefs(Context())) return;
    ShowMessage(
        "The Plot.defs document has been opened.\nYou can edit after you dismiss the Control "
        "Panel.");
}

}  // namespace vorna
