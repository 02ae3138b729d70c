/// The editor of the waveform, schematic and netlist colours.
#pragma once

#include <array>
#include <functional>

#include "app/palette/palette_items.h"
#include "platform/dialogs/form.h"
#include "settings/profile_settings.h"

class QSlider;

namespace vorna {

class PalettePreview;

/// Edits a copy of the colours. "Apply" and OK take over those of the tab that is shown, and no
/// others.
class ColorPaletteDialog : public FormDialog {
public:
    /// `applied` is called whenever the colours of `settings` have changed.
    ColorPaletteDialog(ProfileSettings& settings, PaletteTab initialTab,
                       std::function<void()> applied, QWidget* parent = nullptr);

private:
    /// The controls of red, green or blue.
    struct Channel {
        const char* label;
        std::uint8_t Rgb::*component;
        QSlider* slider = nullptr;
        QLineEdit* edit = nullptr;
    };

    void AddPreview(PalettePreview* preview, const char* title, const char* icon);
    void AddChannel(Form form, Channel& channel);

    PaletteTab Tab() const;
    Rgb& SelectedColor();
    void ShowTab();
    void ShowSelectedItem();
    void SetComponent(const Channel& channel, int value);
    void Apply();

    ProfileSettings& settings_;
    std::function<void()> applied_;
    ColorTables working_;

    QTabWidget* previewTabs_;
    std::vector<PalettePreview*> previews_;
    QLabel* hint_;
    QComboBox* items_;
    std::array<Channel, 3> channels_ = {
        {{"&Red:", &Rgb::red}, {"&Green:", &Rgb::green}, {"&Blue:", &Rgb::blue}}};
};

}  // namespace vorna
