/*
 * Checks how the text of a voltage or current source is split into three attributes, which texts
 * the source dialogs can hold, and how the dialogs change them. ParseSourceSpec and
 * ComposeSourceValue are tested directly, then RunSourceDialog opens the simple or the advanced
 * dialog depending on the text. One script may open a further dialog, so scripts are queued in the
 * order in which the dialogs appear.
 */
#include <QHeaderView>
#include <QPushButton>

#include "shell/controls/list_edit_ctrl.h"
#include "symbol/sources/source_dialog.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using testing::ElementsAre;

// The bars keep the three attributes apart, so "5||" differs from "|5|" and a value in the wrong
// attribute is noticed.
std::string Joined(const SourceValueSpec& texts) {
    return texts.value + '|' + texts.value2 + '|' + texts.spiceLine;
}

TEST(SourceText, ComesBackInThreeAttributes) {
    // The DC value or function goes into the first attribute, the AC part into the second, the
    // rest into the third. Spellings are unified: sin becomes SINE, table becomes TBL, commas
    // become blanks, "Rser 2" becomes "Rser=2", and acmag with acphase becomes "AC 2 45". A lone V
    // gives three empty attributes.
    const struct {
        const char* text;
        bool isVoltage;
        const char* composed;
    } cases[] = {
        {"5", true, "5||"},
        {"  V  ", true, "||"},
        {"AC 1 dc=3 Rser 2 Cpar=10p", true, "3|AC 1|Rser=2 Cpar=10p"},
        {"{a + b} ac {A} {P}", true, "{a + b}|AC {A} {P}|"},
        {"acmag=2 acphase=45", true, "|AC 2 45|"},
        {"sin(0,1,1k) AC 1 Rser=50", true, "SINE(0 1 1k)|AC 1|Rser=50"},
        {"PWL(0 0 1m 1 2m 0 3m 1 4m 0 5m)", true, "PWL(0 0 1m 1 2m 0 3m 1 4m 0 5m)||"},
        {"PULSE(0 1) load", false, "PULSE(0 1)||load"},
        {"table(0 0 1 1m)", false, "TBL(0 0 1 1m)||"},
    };
    for (const auto& [text, isVoltage, composed] : cases) {
        EXPECT_EQ(Joined(ComposeSourceValue(ParseSourceSpec(text, isVoltage))), composed);
        EXPECT_FALSE(NeedsGenericSourceEditor(text, isVoltage)) << text;
    }
}

TEST(SourceText, WhatTheDialogsWouldLoseGoesToTheGenericEditor) {
    // Each text holds something the fields cannot: a value beside a function, a file, a comment, a
    // quoted expression, an AC without amplitude, or seven parameters for EXP. Loads and tables
    // belong to current sources, so both are refused for a voltage source here.
    for (const char* text :
         {"DC 5 PULSE(0 1)", "wavefile=\"a b.wav\" chan=0", "PWL file=wave.txt", "5 ; supply",
          "PWL repeat for 2 (0 0 1 1) endrepeat", "SINE(0 'a*2' 1k)", "PWL(0 0 {t 1)", "AC",
          "AC Rser=1", "EXP(1 2 3 4 5 6 7)", "1 load", "tbl(0 0)"}) {
        EXPECT_TRUE(NeedsGenericSourceEditor(text, true)) << text;
    }
    // As a current source: parasitics such as Rser, an unknown word, and a table marked as load.
    for (const char* text : {"1m Rser=1", "1m unloaded", "tbl(0 0) load"}) {
        EXPECT_TRUE(NeedsGenericSourceEditor(text, false)) << text;
    }
}

class SourceDialogTest : public GuiTest {
protected:
    std::string Edit(const std::string& text, bool isVoltage = true) {
        const auto result = RunSourceDialog({isVoltage, "S1", text}, settings);
        return result ? Joined(result->texts) : "cancelled";
    }

    // The cast is unchecked: it holds only while the first QTableWidget in the dialog is the point
    // list.
    static CListEditCtrl& Points(QDialog& dialog) {
        return static_cast<CListEditCtrl&>(*dialog.findChild<QTableWidget*>());
    }

    // Queues two dialogs. The advanced one opens the point list from its script and is accepted
    // once that list has closed; the given script has to close the list itself.
    void WillEditPoints(std::function<void(QDialog&)> script) {
        user.WillAcceptDialog([](QDialog& dialog) { Click(dialog, "Additional PWL Points"); });
        user.WillUseDialog(std::move(script));
    }
};

TEST_F(SourceDialogTest, OkWritesBackWhatWasRead) {
    // The first two open the simple dialog, the others the advanced one.
    const struct {
        const char* text;
        bool isVoltage;
        const char* written;
    } cases[] = {
        {"5 Rser=1", true, "5||Rser=1"},
        {"{vin}", false, "{vin}||"},
        {"SINE(0 1 1k) AC 1 Rser=50", true, "SINE(0 1 1k)|AC 1|Rser=50"},
        {"PULSE(0 5 0 1n 1n 1u 2u 3) AC {a} 90 Cpar=1p", true,
         "PULSE(0 5 0 1n 1n 1u 2u 3)|AC {a} 90|Cpar=1p"},
        {"EXP(0 1 1u 1u 2u 1u) load", false, "EXP(0 1 1u 1u 2u 1u)||load"},
        {"SFFM(0 1 1Meg 5 1k) Rser=2 Cpar=3p", true, "SFFM(0 1 1Meg 5 1k)||Rser=2 Cpar=3p"},
        {"PWL(0 0 1m 1 2m 0 3m 1 4m 0 5m 1)", true, "PWL(0 0 1m 1 2m 0 3m 1 4m 0 5m 1)||"},
        {"TBL(0 0 1 1m 2 4m 3 9m 4 16m)", false, "TBL(0 0 1 1m 2 4m 3 9m 4 16m)||"},
    };
    for (const auto& [text, isVoltage, written] : cases) {
        SCOPED_TRACE(text);
        user.WillAcceptDialog();
        // The visibility flags differ among themselves, so a swap of the second attribute with a
        // neighbour would show below.
        const auto result = RunSourceDialog({isVoltage, "S1", text, {true, false, true}}, settings);
        ASSERT_TRUE(result);
        EXPECT_EQ(Joined(result->texts), written);
        EXPECT_TRUE(result->visible.value && !result->visible.value2 && result->visible.spiceLine);
    }
}

TEST_F(SourceDialogTest, AdvancedTakesOverWhatWasTyped) {
    // Needs no OK: when the advanced dialog is accepted, the simple one closes with its result.
    user.WillUseDialog([](QDialog& dialog) {
        Fill(dialog, "Series Resistance[Ω]", "50");
        Click(dialog, "Advanced");
    });
    user.WillAcceptDialog([](QDialog& dialog) {
        Click(dialog, "SINE(Voffset Vamp Freq Td Theta Phi Ncycles)");
        // A function replaces the DC value, so the 5 from the simple dialog is absent from the
        // result, and the offset left unfilled is written as 0.
        EXPECT_FALSE(Control<QLineEdit>(dialog, "DC value").isEnabled());
        Fill(dialog, "Amplitude[V]", "1");
        Fill(dialog, "Freq[Hz]", "1k");
        Fill(dialog, "AC Amplitude", "1");
    });
    EXPECT_EQ(Edit("5"), "SINE(0 1 1k)|AC 1|Rser=50");
}

TEST_F(SourceDialogTest, CancelInTheAdvancedDialogLeavesNoTrace) {
    user.WillAcceptDialog([](QDialog& dialog) { Click(dialog, "Advanced"); });
    // Not accepted, so PWL is discarded and the simple dialog goes on with its 5.
    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "PWL(t1 v1 t2 v2...)"); });
    EXPECT_EQ(Edit("5"), "5||");

    // PULSE opens the advanced dialog directly. Closing it without OK cancels the whole edit, as
    // there is no simple dialog to return to.
    user.WillUseDialog({[](QDialog&) {}});
    EXPECT_EQ(Edit("PULSE(0 5)"), "cancelled");
}

TEST_F(SourceDialogTest, TableIsNeverALoad) {
    user.WillAcceptDialog([](QDialog& dialog) {
        // The two pulse levels 0 and 1 carry over as the first pair of the table, while the load
        // mark is dropped.
        EXPECT_EQ(Control<QLineEdit>(dialog, "I2[A]").text(), "1");
        Click(dialog, "TABLE(v1 i1 v2 i2...)");
        EXPECT_FALSE(Control<QCheckBox>(dialog, "This is an active load").isEnabled());
    });
    EXPECT_EQ(Edit("PULSE(0 1) load", false), "TBL(0 1)||");
}

TEST_F(SourceDialogTest, PointsComeBackSortedIncludingTheOneBeingTyped) {
    WillEditPoints([](QDialog& dialog) {
        CListEditCtrl& points = Points(dialog);
        // Five points fill rows 0 to 4, so row 5 is the empty one for a new point.
        points.item(5, 0)->setText("500u");
        points.EditSubItem(5, 1);
        // The 6 is still in the open cell editor. accept() has to commit it first, or the new
        // point would lack its value. The points are then ordered by time with the suffixes
        // evaluated, which puts 500u before 1m.
        points.findChild<QLineEdit*>()->insert("6");
        dialog.accept();
    });
    EXPECT_EQ(Edit("PWL(3m 1 1m 2 0 3 5m 4 2m 5)"), "PWL(0 3 500u 6 1m 2 2m 5 3m 1 5m 4)||");
}

TEST_F(SourceDialogTest, IncompleteAndRelativePointsAreReported) {
    WillEditPoints([](QDialog& dialog) {
        // Insert Point stands over Delete Point at the left, Cancel over OK at the right.
        const auto at = [&dialog](const QString& text) {
            return Control<QPushButton>(dialog, text).mapTo(&dialog, QPoint());
        };
        EXPECT_EQ(at("Insert Point").x(), at("Delete Point").x());
        EXPECT_LT(at("Insert Point").y(), at("Delete Point").y());
        EXPECT_EQ(at("Cancel").y(), at("Insert Point").y());
        EXPECT_EQ(at("OK").y(), at("Delete Point").y());
        EXPECT_GT(at("OK").x(), at("Delete Point").x());
        CListEditCtrl& points = Points(dialog);
        // A click on the time heading sorts. The time +1m counts from the point before it, so a
        // sort would change its meaning and is refused.
        emit points.horizontalHeader()->sectionClicked(0);
        // Refused because the point at 4m has no value.
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        // The third point is the one deleted, so the refused accept left it as the current row.
        // The next accept keeps the relative times in their order without a message.
        Click(dialog, "Delete Point");
        dialog.accept();
    });
    EXPECT_EQ(Edit("PWL(2m 0 +1m 1 4m)"), "PWL(2m 0 +1m 1)||");
    EXPECT_THAT(user.MessageTexts(),
                ElementsAre("Can't sort incrementized time data!", "Point 3 is missing the value"));
}

}  // namespace
}  // namespace vorna
