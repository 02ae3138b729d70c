/*
 * Tests the passive part dialog in two layers: the functions that compare, search for and fill in
 * field texts, and then the dialog itself, driven by a scripted user. Fields are texts with unit
 * suffixes, while library records hold plain floats, so much of what is checked is the conversion
 * between the two. In the dialog tests the user's actions are queued first and RunPassiveDialog is
 * called afterwards. Its result is empty when the dialog ends without being accepted or a part
 * being picked.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "tests/support/gui/gui_test.h"
#include "text_and_parts/editor/components/passive_dialog.h"
#include "text_and_parts/editor/components/passive_values.h"
#include "text_and_parts/library/parts/part_archive.h"

namespace vorna {
namespace {

using testing::ElementsAre;

constexpr Notation kNotation = {};

TEST(PassiveValues, ValuesAreEqualAsNumbers) {
    // Text that is no number compares like an empty one, and empty compares like 0. The comparison
    // has a small tolerance: 100 and 100.00000001 differ by one part in 10^10 and are equal, while
    // one part in 10^6 already counts as a change.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"1u", "1e-6", true},       {"1u", "1.1u", false}, {"", "0", true},
        {"junk", "", true},         {"4k7", "4700", true}, {"100", "100.00000001", true},
        {"100", "100.0001", false},
    };
    for (const auto& [a, b, equal] : cases) {
        EXPECT_EQ(ParsedValuesEqual(a, b, kNotation), equal) << a << " " << b;
    }
    // Only the values that a stock part sets count: a capacitor's parallel resistance is none.
    const PartFields part = {.value = "1u", .voltageRating = "25"};
    PartFields edited = part;
    edited.parallelResistance = "1Meg";
    EXPECT_TRUE(ReferenceValuesMatch(PartKind::Capacitor, edited, part, kNotation));
    edited.voltageRating = "50";
    EXPECT_FALSE(ReferenceValuesMatch(PartKind::Capacitor, edited, part, kNotation));
}

TEST(PassiveValues, SearchesWidenInThreeSteps) {
    const PartFields capacitor = {.value = "100u", .voltageRating = "25", .mtbf = "1k"};
    // The first step spans half to twice the typed value and carries the typed ratings as limits.
    // The second spans a tenth to ten times the value and drops the ratings, so its worst record
    // is a default one. The third carries no value either; its zeros stand for no range.
    const std::vector<PartQuery> queries = StockQueries(PartKind::Capacitor, capacitor, kNotation);
    ASSERT_EQ(queries.size(), 3u);
    EXPECT_DOUBLE_EQ(queries[0].lowest, 50e-6);
    EXPECT_DOUBLE_EQ(queries[0].highest, 200e-6);
    EXPECT_DOUBLE_EQ(queries[0].nominal, 100e-6);
    EXPECT_FLOAT_EQ(queries[0].worst.voltageRating, 25);
    EXPECT_FLOAT_EQ(queries[0].worst.mtbf, 1000);
    EXPECT_DOUBLE_EQ(queries[1].lowest, 10e-6);
    EXPECT_DOUBLE_EQ(queries[1].highest, 1e-3);
    EXPECT_EQ(queries[1].worst, PartRecord());
    EXPECT_EQ(queries[2].nominal, 0);
    EXPECT_EQ(queries[2].highest, 0);

    // A tolerance typed without a percent sign is in percent all the same.
    for (const char* tolerance : {"5", "5%"}) {
        // Resistors get a narrower first step than capacitors: 1k gives 800 to 1200, 20 percent
        // either way. The typed 5 becomes the fraction 0.05, the form in which records store a
        // tolerance.
        const auto resistor =
            StockQueries(PartKind::Resistor, {.value = "1k", .tolerance = tolerance}, kNotation);
        EXPECT_FLOAT_EQ(resistor[0].worst.tolerance, 0.05f) << tolerance;
        EXPECT_DOUBLE_EQ(resistor[0].lowest, 800);
        EXPECT_DOUBLE_EQ(resistor[0].highest, 1200);
    }
}

TEST(PassiveValues, APickedPartFillsTheFieldsInTheirUnits) {
    const PartRecord capacitor = {.manufacturer = "A",
                                  .partNumber = "C1",
                                  .type = "X7R",
                                  .value = 10e-9f,
                                  .voltageRating = 50,
                                  .seriesResistance = 0.05f,
                                  .partsPerPackage = 4};
    // The part overwrites what a stock capacitor defines and leaves the rest, so the typed
    // parallel resistance of 1Meg survives. The value is written in microfarads, 10e-9 as 0.01u,
    // and with greekMu off the suffix is the plain letter u.
    const PartFields fields = WithStockPart(PartKind::Capacitor, {.parallelResistance = "1Meg"},
                                            capacitor, {.greekMu = false});
    EXPECT_EQ(fields.value, "0.01u");
    EXPECT_EQ(fields.voltageRating, "50");
    EXPECT_EQ(fields.seriesResistance, "0.05");
    EXPECT_EQ(fields.partsPerPackage, "4");
    EXPECT_EQ(fields.parallelResistance, "1Meg");
    EXPECT_EQ(fields.type, "X7R");

    const PartRecord resistor = {.value = 4700, .powerRating = 0.25f, .tolerance = 0.01f};
    // The stored fraction 0.01 comes back as 1, in percent and without a sign, just as a user may
    // type it. A query built from these fields therefore reads it correctly.
    const PartFields typed = WithStockPart(PartKind::Resistor, {}, resistor, kNotation);
    EXPECT_EQ(typed.value, "4.7K");
    EXPECT_EQ(typed.tolerance, "1");
    EXPECT_EQ(typed.powerRating, "0.25");
}

TEST(PassiveValues, IdentityLabelsShowDashesInDoubt) {
    const PartFields part = {.manufacturer = "Acme", .partNumber = ""};
    // The flag is the doubt: when it is set, the maker is hidden behind dashes even though the
    // fields name one. Without it, only texts that are empty turn into dashes.
    const IdentityTexts known = IdentityLabels(part, false);
    EXPECT_EQ(known.manufacturer, "Manufacturer: Acme");
    EXPECT_EQ(known.partNumber, " Part Number:      --------");
    EXPECT_EQ(IdentityLabels(part, true).manufacturer, "Manufacturer:      --------");
    EXPECT_EQ(known.type, "           Type:      --------");
}

TEST(PassiveValues, BeadFiguresComeFromTheCircuit) {
    // The peak needs a parallel resistance, and its frequency needs a capacitance as well;
    // whichever is missing gives N/A. In the first case 1 / (2 pi sqrt(1e-6 * 1e-12)) is 159 MHz.
    // In the last, at 100 MHz, the 1 pF with its 1591.5 ohms outweighs the coil and leaves 1582.4.
    // The peak of 12345 is too long for the plain form and is shown as 1e+4.
    const struct {
        PartFields bead;
        const char* at100MHz;
        const char* peak;
        const char* frequency;
    } cases[] = {
        // |1 / (1/(0.1 + jwL) + 1/600 + jwC)| at 100 MHz; the peak at 1/(2 pi sqrt(LC)).
        {{.value = "1u",
          .seriesResistance = "0.1",
          .parallelResistance = "600",
          .parallelCapacitance = "1p"},
         "519.4",
         "600.0",
         "159"},
        // 600 in parallel with jwL = 628.3j; without a capacitance the peak is 600 itself.
        {{.value = "1u", .parallelResistance = "600"}, "433.9", "600.0", "  -- N/A--"},
        {{.value = "1u"}, "628.3", "  -- N/A--", "  -- N/A--"},
        {{.value = "1m", .parallelResistance = "12345", .parallelCapacitance = "1p"},
         "1582.4",
         "1e+4",
         "5"},
    };
    for (const auto& [bead, at100MHz, peak, frequency] : cases) {
        SCOPED_TRACE(bead.value + " " + bead.parallelResistance);
        const BeadFigures figures = BeadFiguresOf(bead, kNotation);
        EXPECT_EQ(figures.impedanceAt100MHz, at100MHz);
        EXPECT_EQ(figures.peakImpedance, peak);
        EXPECT_EQ(figures.peakFrequency, frequency);
    }
}

class PassiveDialogTest : public GuiTest {
protected:
    // Writes the records as a library file that a test can hand to the file chooser. The file name
    // is fixed, so two libraries made in one test would share a path.
    std::filesystem::path Library(PartKind kind, const std::vector<PartRecord>& parts) {
        const std::filesystem::path path = scratch / "parts.lib";
        SavePartLibrary(kind, parts, path);
        return path;
    }

    // Reads one column from top to bottom. The cells are trimmed because the lists pad their texts
    // with blanks. The dialog must contain a tree widget.
    static std::vector<std::string> Column(QDialog& dialog, int column) {
        const auto* list = dialog.findChild<QTreeWidget*>();
        std::vector<std::string> cells;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            cells.push_back(list->topLevelItem(row)->text(column).trimmed().toStdString());
        }
        return cells;
    }
};

PartRecord Resistor(const char* number, float ohms) {
    return {.manufacturer = "A", .partNumber = number, .value = ohms, .tolerance = 0.01f};
}

TEST_F(PassiveDialogTest, PickingAResistorTakesItsValuesAndChangingThemForgetsIt) {
    // A typed 100 searches from 80 to 120, so R150 stays out while R120, right at the limit, is
    // still found. The 1 percent parts also meet the typed limit of 5 percent.
    const auto library = Library(
        PartKind::Resistor,
        {Resistor("R82", 82), Resistor("R100", 100), Resistor("R120", 120), Resistor("R150", 150)});
    // No OK is clicked in this dialog: taking a part from the selection closes it as accepted. The
    // part's own tolerance, 1, then replaces the typed 5.
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Resistor - R1");
        EXPECT_EQ(FindControl(dialog, "Simulation Results"), nullptr);
        Fill(dialog, "Resistance[Ω]", "100");
        Fill(dialog, "Tolerance[%]", "5");
        Click(dialog, "Select Resistor");
    });
    user.WillChooseFiles({library});
    user.WillUseDialog([](QDialog& selection) {
        EXPECT_EQ(selection.windowTitle(), "Select Standard Resistor");
        // The rows come in the order of their distance from 100: 0, then 18, then 20. Row 1 is
        // therefore R82, although the library file lists it first.
        EXPECT_THAT(Column(selection, 2), ElementsAre("R100", "R82", "R120"));
        EXPECT_THAT(Column(selection, 0), ElementsAre("100.000", "82.000", "120.000"));
        auto* list = selection.findChild<QTreeWidget*>();
        list->setCurrentItem(list->topLevelItem(1));
        Click(selection, "OK");
    });
    const auto picked = RunPassiveDialog(PartKind::Resistor, {.name = "R1"}, context);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->fields.value, "82");
    EXPECT_EQ(picked->fields.tolerance, "1");
    EXPECT_EQ(picked->fields.manufacturer, "A");
    EXPECT_EQ(picked->fields.partNumber, "R82");

    // The same values written otherwise keep the part; another value loses it.
    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(Control<QLabel>(dialog, "Manufacturer").text(), "A");
        EXPECT_EQ(Control<QLabel>(dialog, "Part Number").text(), "R82");
        // 82.0 and 82 are the same number, so the part's identity stays although the text differs.
        Fill(dialog, "Resistance[Ω]", "82.0");
    });
    EXPECT_EQ(RunPassiveDialog(PartKind::Resistor, *picked, context)->fields.partNumber, "R82");
    user.WillAcceptDialog([](QDialog& dialog) {
        auto& edit = Control<QLineEdit>(dialog, "Resistance[Ω]");
        edit.setText("");
        // Key clicks reach the edit as a user's typing does and make it emit textEdited, which
        // setText does not. The label has to turn to dashes while the dialog is still open.
        QTest::keyClicks(&edit, "101");
        EXPECT_EQ(Control<QLabel>(dialog, "Manufacturer").text(), "--------");
    });
    const auto edited = RunPassiveDialog(PartKind::Resistor, *picked, context);
    EXPECT_EQ(edited->fields.value, "101");
    // The dashes are for display only; the returned fields hold empty texts.
    EXPECT_EQ(edited->fields.manufacturer, "");
    EXPECT_EQ(edited->fields.partNumber, "");
}

TEST_F(PassiveDialogTest, AnEmptyLibraryIsReportedAndTheDialogStaysOpen) {
    user.WillUseDialog([](QDialog& dialog) {
        Click(dialog, "Select Capacitor");
        EXPECT_TRUE(dialog.isVisible());
    });
    // With no file chosen there are no parts to list. No selection dialog is queued here, since a
    // message takes its place and the user is back in the part dialog.
    user.WillChooseFiles({});
    EXPECT_FALSE(RunPassiveDialog(PartKind::Capacitor, {.name = "C1"}, context));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "No capacitors found in the database.");
    EXPECT_EQ(user.messages[0].title, "Stock Capacitor Selection");
}

TEST_F(PassiveDialogTest, ACoupledInductorCanNotBeExchangedForStock) {
    user.WillAcceptDialog([](QDialog& dialog) {
        // The coupling flag alone disables both controls. The run results are passed so that the
        // current can be read; the RMS current is the second of the four texts.
        EXPECT_FALSE(Control<QPushButton>(dialog, "Select Inductor").isEnabled());
        EXPECT_FALSE(Control<QAbstractButton>(dialog, "Show Phase Dot").isEnabled());
        EXPECT_EQ(Control<QLineEdit>(dialog, "RMS Current").text(), "2mA");
    });
    const auto result = RunPassiveDialog(
        PartKind::Inductor,
        {.name = "L1", .results = PartRunResults{"1mW", "2mA", "3mA", "4V"}, .coupled = true},
        context);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->phaseDot);
}

TEST_F(PassiveDialogTest, ABeadKeepsItsMakerWhenNothingChanged) {
    // These are the values of the first bead case above, so the three labels must show the same
    // figures as BeadFiguresOf.
    const PassiveComponent bead = {.name = "L2",
                                   .fields = {.value = "1u",
                                              .manufacturer = "Ferro",
                                              .partNumber = "B1",
                                              .seriesResistance = "0.1",
                                              .parallelResistance = "600",
                                              .parallelCapacitance = "1p"}};
    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Ferrite Bead - L2");
        EXPECT_EQ(Control<QLabel>(dialog, "Impedance @ 100Mhz[Ω]").text(), "519.4");
        EXPECT_EQ(Control<QLabel>(dialog, "Max Impedance[Ω]").text(), "600.0");
        EXPECT_EQ(Control<QLabel>(dialog, "Freq of Max. Impedance[MHz]").text(), "159");
        EXPECT_TRUE(Control<QLineEdit>(dialog, "Peak Current[A]").isReadOnly());
    });
    // Compares all fields at once, so accepting without an edit must neither drop the maker nor
    // rewrite a text such as 1u in another form.
    EXPECT_EQ(RunPassiveDialog(PartKind::FerriteBead, bead, context)->fields, bead.fields);
}

}  // namespace
}  // namespace vorna
