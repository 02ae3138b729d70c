/*
 * Runs the simulation command dialog in a real schematic window and checks which directive lines
 * it leaves on the sheet. The tests open the divider with a directive of their own, queue on
 * `user` how the next dialog is to be handled, and only then execute the command. An analysis that
 * already has a line is switched in place, while a new one waits for a click on the sheet.
 */
#include <QPlainTextEdit>
#include <QTabWidget>

#include "symbol/analysis/sim_command.h"
#include "tests/schematic/editor/support/sheet_view_test.h"

namespace vorna {
namespace {

using namespace cmd::schematic;

/// kDividerRecords without its ".op", with `directive` in its place.
std::string DividerWith(std::string_view directive) {
    // Cuts from the TEXT record to the end, so that record has to stay the last one in
    // kDividerRecords.
    std::string records(kDividerRecords);
    const std::size_t op = records.find("TEXT 0 320");
    records.erase(op);
    if (!directive.empty()) records += "TEXT 0 320 Left 2 " + std::string(directive) + "\n";
    return records;
}

QTabWidget& AnalysisTabs(QDialog& dialog) {
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        // The analysis tabs are told from other tab widgets only by their number of pages.
        if (tabs->count() == kAnalysisPageCount) return *tabs;
    }
    throw std::logic_error("no analysis pages");
}

std::string CommandShown(QDialog& dialog) {
    return dialog.findChild<QPlainTextEdit*>()->toPlainText().toStdString();
}

using SimulationCommandTest = SheetViewTest;

TEST_F(SimulationCommandTest, ChoosingAnotherAnalysisActivatesItsLineAndCommentsOutTheRest) {
    // The doubled backslash puts a backslash and an "n" into the file; a real line break would end
    // the TEXT record.
    Open(DividerWith("!.tran 1m\\n;ac dec 10 1 1k\\n.op"));
    const std::string saved = SheetText();

    user.WillUseDialog([](QDialog&) {});  // Cancel.
    Execute(kEditSimulationCommand);
    EXPECT_EQ(SheetText(), saved);
    EXPECT_FALSE(Doc().CanUndo());

    // The last active line is the command; the commented AC line fills its page.
    std::string shown, acPage;
    user.WillAcceptDialog([&](QDialog& dialog) {
        shown = CommandShown(dialog);
        AnalysisTabs(dialog).setCurrentIndex(static_cast<int>(AnalysisPage::Ac));
        acPage = CommandShown(dialog);
    });
    Execute(kEditSimulationCommand);
    EXPECT_EQ(shown, ".op");
    EXPECT_EQ(acPage, ".ac dec 10 1 1k");
    ASSERT_EQ(GetSheet().texts.size(), 1u);
    // Only the first character of a line changes: ".op" becomes ";op" and ";ac" becomes ".ac". The
    // record's "!" is not part of the text.
    EXPECT_EQ(GetSheet().texts[0].text, ";tran 1m\r\n.ac dec 10 1 1k\r\n;op");

    Execute(cmd::kUndo);
    EXPECT_EQ(SheetText(), saved);
}

TEST_F(SimulationCommandTest, AnUnchangedCommandOnlyPushesAnUndoStep) {
    Open(DividerWith("!.tran 1m"));
    const std::string saved = SheetText();
    user.WillAcceptDialog();
    Execute(kEditSimulationCommand);
    EXPECT_EQ(SheetText(), saved);
    EXPECT_TRUE(Doc().CanUndo());
}

TEST_F(SimulationCommandTest, ANewKindOfAnalysisIsCarriedAndPlacedByAClick) {
    Open(DividerWith("!.tran 1m"));
    user.WillAcceptDialog([](QDialog& dialog) {
        AnalysisTabs(dialog).setCurrentIndex(static_cast<int>(AnalysisPage::Ac));
        dialog.findChild<QPlainTextEdit*>()->setPlainText(".ac oct 5 1 1meg");
    });
    Execute(kEditSimulationCommand);
    ASSERT_EQ(GetSheet().texts.size(), 1u);
    // The old line is commented out on OK, before the new directive has been placed.
    EXPECT_EQ(GetSheet().texts[0].text, ";tran 1m");
    ClickAt({0, 400});
    ASSERT_EQ(GetSheet().texts.size(), 2u);
    EXPECT_TRUE(GetSheet().texts[1].isDirective);
    EXPECT_EQ(GetSheet().texts[1].text, ".ac oct 5 1 1meg");
}

TEST_F(SimulationCommandTest, ASheetWithoutAnalysisGetsTheNewDirective) {
    Open(DividerWith(""));
    user.WillAcceptDialog(
        [](QDialog& dialog) { dialog.findChild<QPlainTextEdit*>()->setPlainText(".tran 5m"); });
    Execute(kEditSimulationCommand);
    EXPECT_TRUE(GetSheet().texts.empty());
    ClickAt({0, 400});
    ASSERT_EQ(GetSheet().texts.size(), 1u);
    EXPECT_EQ(GetSheet().texts[0].text, ".tran 5m");
}

}  // namespace
}  // namespace vorna
