/*
 * Drives the color dialog through its controls and checks what reaches the settings. Each test
 * queues a script first and then calls EditColors, which opens the dialog for the script to work
 * on. The last test instead probes the preview of each tab point by point and compares it with the
 * list of items.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <set>
#include <string>

#include "app/control_panel/preference_dialogs.h"
#include "app/palette/palette_preview.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using ColorPaletteTest = GuiTest;

void TypeComponent(QDialog& dialog, const char* label, const char* text) {
    QLineEdit& edit = *FindControl(dialog, label)->findChild<QLineEdit*>();
    edit.setText(text);
    // Setting the text from code does not emit this signal, so it is sent by hand.
    emit edit.editingFinished();
}

QTabWidget& Tabs(QDialog& dialog) {
    return *dialog.findChild<QTabWidget*>();
}

TEST_F(ColorPaletteTest, OkAppliesTheShownTabOnlyAndLimitsTypedValues) {
    user.WillAcceptDialog([](QDialog& dialog) {
        // Typed on the waveform tab, which is no longer the shown one at OK, so it must be
        // dropped.
        TypeComponent(dialog, "Red", "77");
        Tabs(dialog).setCurrentIndex(1);
        EXPECT_EQ(Control<QComboBox>(dialog, "Selected Item").currentText(), "Wires");
        // Out of range at both ends: 300 becomes 255 and -5 becomes 0, which with the untouched
        // green of 0 gives 0xff0000.
        TypeComponent(dialog, "Red", "300");
        TypeComponent(dialog, "Blue", "-5");
    });
    EditColors(context, PaletteTab::Waveform);
    EXPECT_EQ(settings.colors.waveform, WaveformColorTable());
    EXPECT_EQ(settings.colors.schematic[SchematicColor::Wire].Hex(), 0xff0000U);
}

TEST_F(ColorPaletteTest, DefaultsAppliedOnOneTabSurviveCancel) {
    // The same color on two tabs shows how far Defaults reaches: the netlist goes back to its
    // defaults while the grid stays 0x010203.
    settings.colors.netlist.comment = settings.colors.waveform.grid = {1, 2, 3};
    user.WillUseDialog([](QDialog& dialog) {
        Click(dialog, "Defaults");
        Click(dialog, "Apply");
        // Comes after Apply, so it must not be stored.
        TypeComponent(dialog, "Red", "9");
    });
    EditColors(context, PaletteTab::Netlist);
    EXPECT_EQ(settings.colors.netlist, NetlistTextColors());
    EXPECT_EQ(settings.colors.waveform.grid.Hex(), 0x010203U);
}

std::set<std::string> ClickHints(std::initializer_list<std::string> subjects) {
    std::set<std::string> hints;
    for (const std::string& subject : subjects) hints.insert("Click to edit " + subject + " color");
    return hints;
}

std::set<std::string> TraceHints() {
    std::set<std::string> hints = ClickHints({"Grid", "Axis", "Background"});
    for (int trace = 1; trace <= 12; ++trace)
        hints.insert("Click to edit trace V(" + std::to_string(trace) + ") color");
    return hints;
}

TEST_F(ColorPaletteTest, EveryItemCanBePickedInItsPreviewWhichNamesIt) {
    const std::pair<PaletteTab, std::set<std::string>> kTabs[] = {
        {PaletteTab::Waveform, TraceHints()},
        {PaletteTab::Schematic,
         ClickHints({"Junction", "Unconnected Pin", "Wire", "Component Body", "Graphic Flag",
                     "Component Text", "Component Fill-in", "Text Flag", "SPICE Directive",
                     "Comment Text", "Highlight", "Background"})},
        {PaletteTab::Netlist, ClickHints({"Normal text", "Comment text", "Dot command line text",
                                          "continuation line text", "Background"})},
    };
    for (const auto& [tab, wantedHints] : kTabs) {
        user.WillUseDialog([tab, &wantedHints](QDialog& dialog) {
            auto& preview = *Tabs(dialog).currentWidget()->findChild<PalettePreview*>();
            const auto& items = Control<QComboBox>(dialog, "Selected Item");
            std::set<std::string> hints;
            QObject::connect(&preview, &PalettePreview::HintChanged,
                             [&hints](const QString& hint) { hints.insert(hint.toStdString()); });
            std::set<int> picked;
            // Probes a grid with points 12 pixels apart; an item that covers no grid point would
            // be missed and fail the count below.
            for (int y = 12; y < preview.height(); y += 12) {
                for (int x = 0; x < preview.width(); x += 12) {
                    QMouseEvent move(QEvent::MouseMove, QPointF(x, y),
                                     preview.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                                     Qt::NoModifier);
                    QApplication::sendEvent(&preview, &move);
                    const int item = preview.HitTest({x, y}).item;
                    // An item is clicked once, at the first point where it turns up, while the
                    // moves go on over the whole grid to gather hints.
                    if (!picked.insert(item).second) continue;
                    QTest::mouseClick(&preview, Qt::LeftButton, {}, {x, y});
                    EXPECT_EQ(items.currentIndex(), item);
                }
            }
            // One entry of the waveform list is not reachable in the preview, so on that tab the
            // count is one lower.
            const int inactiveAxis = tab == PaletteTab::Waveform ? 1 : 0;
            EXPECT_EQ(std::ssize(picked), items.count() - inactiveAxis);
            EXPECT_EQ(hints, wantedHints);
            if (tab == PaletteTab::Waveform) {
                // Index n holds trace V(n + 1), and a number of one digit gets an extra space to
                // line up with V(12).
                EXPECT_EQ(items.itemText(8), "Trace  V(9)");
                EXPECT_EQ(items.itemText(11), "Trace V(12)");
            }
        });
        EditColors(context, tab);
    }
}

}  // namespace
}  // namespace vorna
