/*
 * Drives the semiconductor and monolithic MOSFET dialogs with a scripted user and checks the
 * conversion of a MOSFET line into fields and back. The semiconductor dialog shows the ratings of
 * a model and opens a list to pick another; the sort order of that list outlives the dialog. In
 * the monolithic dialog the line and the fields are two views of one text, and an edit on either
 * side has to reach the other. Handlers are queued in the order in which the windows open, ahead
 * of the call that opens them.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include "tests/support/gui/gui_test.h"
#include "text_and_parts/editor/components/monolithic_mosfet_dialog.h"
#include "text_and_parts/editor/components/mosfet_line.h"
#include "text_and_parts/editor/components/semiconductor_dialog.h"

namespace vorna {
namespace {

using testing::ElementsAre;

QString Shown(QDialog& dialog, const QString& label) {
    return Control<QLineEdit>(dialog, label).text();
}

QTreeWidget& List(QDialog& dialog) {
    return *dialog.findChild<QTreeWidget*>();
}

// Column 0 holds the model name. Anything but a single selected row gives "?", which matches no
// expected name.
QString SelectedName(QDialog& dialog) {
    const QList<QTreeWidgetItem*> selected = List(dialog).selectedItems();
    return selected.size() == 1 ? selected.front()->text(0).trimmed() : "?";
}

using SemiconductorDialogTest = GuiTest;

TEST_F(SemiconductorDialogTest, AListedModelShowsItsRatingsAndPickingAnotherClosesWithOk) {
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Bipolar Transistor - Q1");
        // The field keeps the spelling it was given, while the list shows NPN_SMALL, so models are
        // looked up whatever their case.
        EXPECT_EQ(Shown(dialog, "Transistor"), "npn_small");
        EXPECT_EQ(Shown(dialog, "Manufacturer"), "Generic");
        EXPECT_EQ(Shown(dialog, "Polarity"), "npn");
        EXPECT_EQ(Shown(dialog, "Vceo[V]"), "40");
        EXPECT_EQ(Shown(dialog, "Collector Current[A]"), "0.2");
        EXPECT_EQ(Shown(dialog, "Peak Collector Voltage"), "5V");
        Click(dialog, "Pick New Transistor");
    });
    user.WillUseDialog([](QDialog& selection) {
        EXPECT_EQ(selection.windowTitle(), "Select Bipolar Transistor");
        EXPECT_EQ(SelectedName(selection), "NPN_SMALL");
        // Sorting keeps the selected model selected, and a second click gives the same order.
        QHeaderView& header = *List(selection).header();
        // Emitting the signal stands for a click on the Vceo header, column 3. The name is read
        // again afterwards because the rows have moved.
        emit header.sectionClicked(3);
        EXPECT_EQ(SelectedName(selection), "NPN_SMALL");
        std::vector<double> vceo;
        for (int row = 0; row < List(selection).topLevelItemCount(); ++row) {
            vceo.push_back(List(selection).topLevelItem(row)->text(3).trimmed().toDouble());
            // The polarity letter N limits the list to npn models; the blank is the padding of a
            // text cell.
            EXPECT_EQ(List(selection).topLevelItem(row)->text(2), " npn");
        }
        EXPECT_TRUE(std::ranges::is_sorted(vceo));
        emit header.sectionClicked(3);
        EXPECT_EQ(SelectedName(selection), "NPN_SMALL");
        // After the sort the top row has the lowest Vceo. Its OK also ends the dialog beneath,
        // which has no OK click of its own.
        List(selection).setCurrentItem(List(selection).topLevelItem(0));
        Click(selection, "OK");
    });
    const auto picked =
        RunSemiconductorDialog(StockModelKind::Bipolar,
                               {.name = "Q1",
                                .model = "npn_small",
                                .polarityLetter = 'N',
                                .results = PartRunResults{"1mW", "2mA", "3mA", "5V"}},
                               context);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->name, "NPN_RF");  // The lowest Vceo, 12 V.

    // The order stays for the next dialog of the kind.
    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "Pick New Transistor"); });
    user.WillUseDialog([](QDialog& selection) {
        // No header is clicked in this list, so NPN_RF can be on top only because the order by
        // Vceo was kept.
        EXPECT_EQ(List(selection).topLevelItem(0)->text(0), " NPN_RF");
        EXPECT_EQ(SelectedName(selection), "NPN_RF");
    });
    RunSemiconductorDialog(StockModelKind::Bipolar,
                           {.name = "Q2", .model = "npn_rf", .polarityLetter = 'N'}, context);
}

TEST_F(SemiconductorDialogTest, AnUnlistedModelKeepsItsNameAndTakesItsPolarityFromThePrefix) {
    user.WillAcceptDialog([](QDialog& dialog) {
        // With no entry for the model, the letter P is all there is to tell the polarity, and the
        // ratings stay empty. The name is returned unchanged on OK.
        EXPECT_EQ(Shown(dialog, "Polarity"), "pmos");
        EXPECT_EQ(Shown(dialog, "Vds[V]"), "");
        EXPECT_EQ(Shown(dialog, "Rds(on)[Ω]"), "");
        EXPECT_EQ(FindControl(dialog, "Simulation Results"), nullptr);
    });
    const auto kept = RunSemiconductorDialog(
        StockModelKind::Mosfet, {.name = "M1", .model = "mine", .polarityLetter = 'P'}, context);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, "mine");

    user.WillAcceptDialog([](QDialog& dialog) {
        // An unlisted diode is not blank throughout: the current reads as dashes and the breakdown
        // voltage as 0. With no polarity letter given, its type comes back empty.
        EXPECT_EQ(Shown(dialog, "Average Forward Current[A]"), "  --");
        EXPECT_EQ(Shown(dialog, "Breakdown Voltage[V]"), "0");
    });
    EXPECT_EQ(
        RunSemiconductorDialog(StockModelKind::Diode, {.name = "D1", .model = "x"}, context)->type,
        "");
}

TEST_F(SemiconductorDialogTest, CancellingTheSelectionLeavesTheDialogOpen) {
    user.WillUseDialog([](QDialog& dialog) {
        // The click returns only when the selection has closed, so the checks after it see the
        // dialog as the cancelled selection left it.
        Click(dialog, "Pick New JFET");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Shown(dialog, "Transistor"), "PJF_RF");
    });
    user.WillUseDialog([](QDialog& selection) {
        EXPECT_EQ(SelectedName(selection), "PJF_RF");
        EXPECT_EQ(List(selection).topLevelItemCount(), 4);  // Only the P-channel ones.
    });
    EXPECT_FALSE(RunSemiconductorDialog(
        StockModelKind::Jfet, {.name = "J1", .model = "PJF_RF", .polarityLetter = 'P'}, context));
}

TEST(MosfetLine, FieldsAndLineAgreeAndOtherSettingsStay) {
    // Keys match in either case, with blanks around the equals sign or with no sign at all, as in
    // "l 3u". The setting xoff=1 must not be taken for the flag off. A line break followed by +
    // continues the line, and text after a semicolon is dropped.
    const struct {
        const char* line;
        const char* model;
        const char* length;
        const char* width;
        bool off;
        const char* others;
        const char* composed;
    } cases[] = {
        {"nch l=1u w=2u", "nch", "1u", "2u", false, "", "nch l=1u w=2u"},
        {"nch W = {2*x} L=1u ic=1,2,3 OFF", "nch", "1u", "{2*x}", true, "ic=1,2,3",
         "nch l=1u w={2*x} ic=1,2,3 off"},
        {"nch xoff=1 l 3u off", "nch", "3u", "", true, "xoff=1", "nch l=3u xoff=1 off"},
        {"nch nrd=2\n+ temp=50 m=4 ; note", "nch", "", "", false, "", "nch m=4 nrd=2 temp=50"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        const MosfetLine line = ParseMosfetLine(test.line);
        EXPECT_EQ(line.model, test.model);
        EXPECT_EQ(line.values[0], test.length);
        EXPECT_EQ(line.values[1], test.width);
        EXPECT_EQ(line.off, test.off);
        EXPECT_EQ(line.others, test.others);
        // Composing uses a fixed order: the model, the known values, the other settings, then off.
        // So w before l comes back as l before w, and m=4 moves ahead of nrd and temp.
        EXPECT_EQ(ComposeMosfetLine(line), test.composed);
    }
}

TEST_F(SemiconductorDialogTest, EditingAMosfetFieldRewritesTheLine) {
    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Monolithic MOSFET - M1");
        EXPECT_EQ(Shown(dialog, "Width(W)"), "2u");
        auto& width = Control<QLineEdit>(dialog, "Width(W)");
        width.selectAll();
        QTest::keyClicks(&width, "5u");
        // The first edit among the dialog's children is the one with the whole line, so this test
        // depends on the order in which the edits are found.
        auto& line = *dialog.findChildren<QLineEdit*>().front();
        // Only w changes; the length, the ic setting and the flag come through the rewrite
        // untouched.
        EXPECT_EQ(line.text(), "nch l=1u w=5u ic=1 off");
        line.selectAll();
        QTest::keyClicks(&line, "pch m=2");
        EXPECT_EQ(Shown(dialog, "Model Name"), "pch");
        // A value absent from the new line empties its field, so the 5u typed earlier must not
        // linger.
        EXPECT_EQ(Shown(dialog, "Width(W)"), "");
        EXPECT_EQ(Shown(dialog, "No. Parallel Devices(M)"), "2");
    });
    EXPECT_EQ(RunMonolithicMosfetDialog("M1", "nch l=1u w=2u ic=1 off"), "pch m=2");
}

}  // namespace
}  // namespace vorna
