#include <QTabWidget>
#include <QTest>
#include <set>

#include "app/control_panel/preference_dialogs.h"
#include "app/palette/palette_preview.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using ColorPaletteTest = GuiTest;

void TypeComponent(QDialog& dialog, const char* label, const char* text) {
    QLineEdit& edit = *FindControl(dialog, label)->findChild<QLineEdit*>();
    edit.setText(text);
    emit edit.editingFinished();
}

QTabWidget& Tabs(QDialog& dialog) {
    return *dialog.findChild<QTabWidget*>();
}

TEST_F(ColorPaletteTest, OkAppliesTheShownTabOnlyAndLimitsTypedValues) {
    user.WillAcceptDialog([](QDialog& dialog) {
        TypeComponent(dialog, "Red", "77");
        Tabs(dialog).setCurrentIndex(1);
        EXPECT_EQ(Control<QComboBox>(dialog, "Selected Item").currentText(), "Wires");
        TypeComponent(dialog, "Red", "300");
        TypeComponent(dialog, "Blue", "-5");
    });
    EditColors(context, PaletteTab::Waveform);
    EXPECT_EQ(settings.colors.waveform, WaveformColorTable());
    EXPECT_EQ(settings.colors.schematic[SchematicColor::Wire].Hex(), 0xff0000U);
}

TEST_F(ColorPaletteTest, DefaultsAppliedOnOneTabSurviveCancel) {
    settings.colors.netlist.comment = settings.colors.waveform.grid = {1, 2, 3};
    user.WillUseDialog([](QDialog& dialog) {
        Click(dialog, "Defaults");
        Click(dialog, "Apply");
        TypeComponent(dialog, "Red", "9");
    });
    EditColors(context, PaletteTab::Netlist);
    EXPECT_EQ(settings.colors.netlist, NetlistTextColors());
    EXPECT_EQ(settings.colors.waveform.grid.Hex(), 0x010203U);
}

TEST_F(ColorPaletteTest, EveryItemCanBePickedInItsPreview) {
    for (const PaletteTab tab :
         {PaletteTab::Waveform, PaletteTab::Schematic, PaletteTab::Netlist}) {
        user.WillUseDialog([tab](QDialog& dialog) {
            auto& preview = *Tabs(dialog).currentWidget()->findChild<PalettePreview*>();
            const auto& items = Control<QComboBox>(dialog, "Selected Item");
            std::set<int> picked;
            for (int y = 12; y < preview.height(); y += 12) {
                for (int x = 0; x < preview.width(); x += 12) {
                    const int item = preview.HitTest({x, y}).item;
                    if (!picked.insert(item).second) continue;
                    QTest::mouseClick(&preview, Qt::LeftButton, {}, {x, y});
                    EXPECT_EQ(items.currentIndex(), item);
                }
            }
            const int inactiveAxis = tab == PaletteTab::Waveform ? 1 : 0;
            EXPECT_EQ(std::ssize(picked), items.count() - inactiveAxis);
        });
        EditColors(context, tab);
    }
}

}  // namespace
}  // namespace vorna
