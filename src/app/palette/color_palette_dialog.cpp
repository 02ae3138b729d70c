#include "app/palette/color_palette_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>

#include "app/palette/netlist_preview.h"
#include "app/palette/schematic_preview.h"
#include "app/palette/waveform_preview.h"
#include "base/number_parse.h"
#include "platform/artwork.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr int kFullIntensity = 255;
constexpr int kNumberWidth = 52;

}  // namespace

ColorPaletteDialog::ColorPaletteDialog(ProfileSettings& settings, PaletteTab initialTab,
                                       std::function<void()> applied, QWidget* parent)
    : FormDialog("Color Palette Editor", parent),
      settings_(settings),
      applied_(std::move(applied)),
      working_(settings.colors) {
    Form form = Body();
    previewTabs_ = form.Add("", new QTabWidget);
    hint_ = form.Add("", new QLabel(PalettePreview::IdleHint()));
    hint_->setAlignment(Qt::AlignCenter);
    items_ = form.Add("&Selected Item:", new QComboBox);
    items_->setMaxVisibleItems(20);
    for (Channel& channel : channels_) AddChannel(form, channel);

    AddPreview(new WaveformPreview(working_.waveform), "WaveForm", "doc-waveform");
    AddPreview(new SchematicPreview(working_.schematic, settings), "Schematic", "doc-schematic");
    AddPreview(new NetlistPreview(working_.netlist, settings), "Netlist", "doc-netlist");
    previewTabs_->setCurrentIndex(static_cast<int>(initialTab));

    AddButton("Defaults", [this] {
        CopyTabColors(ColorTables(), working_, Tab());
        ShowSelectedItem();
    });
    AddButton("Apply", [this] { Apply(); });
    connect(this, &QDialog::accepted, this, &ColorPaletteDialog::Apply);
    connect(previewTabs_, &QTabWidget::currentChanged, this, &ColorPaletteDialog::ShowTab);
    connect(items_, &QComboBox::currentIndexChanged, this, &ColorPaletteDialog::ShowSelectedItem);
    ShowTab();
}

void ColorPaletteDialog::AddPreview(PalettePreview* preview, const char* title, const char* icon) {
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(preview, 0, Qt::AlignCenter);
    previewTabs_->addTab(page, Icon(icon), title);
    previews_.push_back(preview);
    connect(preview, &PalettePreview::HintChanged, hint_, &QLabel::setText);
    connect(preview, &PalettePreview::ItemPicked, items_, &QComboBox::setCurrentIndex);
}

void ColorPaletteDialog::AddChannel(Form form, Channel& channel) {
    channel.slider = new QSlider(Qt::Horizontal);
    channel.slider->setRange(0, kFullIntensity);
    channel.edit = new QLineEdit;
    channel.edit->setFixedWidth(kNumberWidth);
    channel.edit->setAlignment(Qt::AlignRight);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->addWidget(channel.slider);
    layout->addWidget(channel.edit);
    row->setFocusProxy(channel.edit);
    form.Add(channel.label, row);

    connect(channel.slider, &QSlider::valueChanged, this,
            [this, &channel](int value) { SetComponent(channel, value); });
    connect(channel.edit, &QLineEdit::editingFinished, this, [this, &channel] {
        // Read as a real, so that a number beyond the range of int still counts as too large.
        const double typed = LeadingDouble(ToLatin1(channel.edit->text()));
        SetComponent(channel, static_cast<int>(std::clamp<double>(typed, 0, kFullIntensity)));
    });
}

PaletteTab ColorPaletteDialog::Tab() const {
    return static_cast<PaletteTab>(previewTabs_->currentIndex());
}

Rgb& ColorPaletteDialog::SelectedColor() {
    return *PaletteItems(working_, Tab()).at(items_->currentIndex()).color;
}

void ColorPaletteDialog::ShowTab() {
    const QSignalBlocker blocker(items_);
    items_->clear();
    for (const PaletteItem& item : PaletteItems(working_, Tab()))
        items_->addItem(ToQString(item.name));
    ShowSelectedItem();
}

void ColorPaletteDialog::ShowSelectedItem() {
    const Rgb color = SelectedColor();
    for (const Channel& channel : channels_) {
        const QSignalBlocker blocker(channel.slider);
        channel.slider->setValue(color.*channel.component);
        channel.edit->setText(QString::number(color.*channel.component));
    }
    PalettePreview* preview = previews_[previewTabs_->currentIndex()];
    preview->ShowItem(items_->currentIndex());
    preview->update();
}

void ColorPaletteDialog::SetComponent(const Channel& channel, int value) {
    SelectedColor().*channel.component = static_cast<std::uint8_t>(value);
    ShowSelectedItem();
}

void ColorPaletteDialog::Apply() {
    CopyTabColors(working_, settings_.colors, Tab());
    applied_();
}

}  // namespace vorna
