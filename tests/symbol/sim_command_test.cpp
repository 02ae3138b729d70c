/*
 * Drives simulation commands through parsing, checking and composing, first as plain functions and
 * then through the dialog that edits them. In the plain tests, text becomes a SimCommandFields,
 * CheckSimCommand looks for a problem and ComposeSimCommand writes the text anew. The dialog tests
 * queue a script before they run the dialog, since the running call returns only after the dialog
 * has closed. The fixture's fields go into each run and come back changed, so a second run in the
 * same test starts where the first one ended.
 */
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "symbol/analysis/command_tokens.h"
#include "symbol/analysis/select_analysis_dialog.h"
#include "symbol/analysis/sim_command_check.h"
#include "symbol/analysis/sim_command_dialog.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

// The page is chosen from the first letters before Command() is written, because Command() without
// an argument means the text of the current page. Letters that match no page end the test with an
// exception from value().
SimCommandFields Parsed(const std::string& command) {
    SimCommandFields fields{.page = PageForFirstLetters(command).value()};
    fields.Command() = command;
    ParseSimCommand(fields);
    return fields;
}

TEST(SimCommand, ContinuedLinesAreJoinedAndCommentsCut) {
    // The plus signs go but the blank after one stays, so "a", " b" and "c " join to "a bc ". The
    // semicolon ends the whole directive: "+ e" on the line after the comment is lost too.
    EXPECT_EQ(JoinDirectiveLines("  a\r\n+ b\n\n +c ; d\n+ e"), "a bc ");
    // A following line without a plus belongs to another directive. The blank at the end of "a "
    // is kept.
    EXPECT_EQ(JoinDirectiveLines("a \nb"), "a ");
}

TEST(SimCommand, FieldsComposeWhatWasParsed) {
    // Composing normalizes. The step time 1u of the first .tran comes back as 0, skipbp becomes
    // uic, and the modifiers take a fixed order. In the second, step gives way to steady. Letters
    // of the directive and the sweep type become small, comments go, and in "I1 dec 1 10 5" the
    // sweep type moves before its source. The blank after a comma goes in .tf but stays in .noise.
    const std::pair<const char*, const char*> cases[] = {
        {".tran 1u {a + b} 0 10u skipbp startup", ".tran 0 {a + b} 0 10u startup uic"},
        {".tran 1m step nodiscard steady", ".tran 1m steady nodiscard"},
        {".AC DEC 10\n+ 1 1Meg ; wide", ".ac dec 10 1 1Meg"},
        {".ac list 1 10 100", ".ac list 1 10 100"},
        {".dc V1 0 5 0.1 oct V2 1 10 5", ".dc V1 0 5 0.1 oct V2 1 10 5"},
        {".dc V1 list 1 2 I1 dec 1 10 5 V3 list {x}", ".dc V1 list 1 2 dec I1 1 10 5 V3 list {x}"},
        {".noise V(out, ref) V1 lin 5 1 2", ".noise V(out, ref) V1 lin 5 1 2"},
        {".noise V(out) V1 list 1k 2k", ".noise V(out) V1 list 1k 2k"},
        {".TF V(out, in) V1", ".tf V(out,in) V1"},
    };
    for (const auto& [command, composed] : cases) {
        SimCommandFields fields = Parsed(command);
        EXPECT_FALSE(CheckSimCommand(fields, {})) << command;
        // Overwrites the parsed text in fields, so the comparison below sees composed text and not
        // the input.
        ComposeSimCommand(fields);
        EXPECT_EQ(fields.Command(), composed);
    }
}

TEST(SimCommand, ProblemsAreNamed) {
    // The limits are tested at their edges. 1000u equals the stop time 1m and is refused, so
    // values are compared rather than text, and the start has to lie below the stop. With {t} as
    // stop time there is no number to compare, so start 5 passes and the timestep 0 is reported.
    // In ".noise V(a) dec 1 1 2" the word dec is read as the sweep type, which leaves the input
    // missing.
    const std::pair<const char*, const char*> cases[] = {
        {".tran uic", "Missing stop time."},
        {".tran 0", "Stop time must be positive."},
        {".tran 0 1m -1", "Start time cannot be negative."},
        {".tran 0 1m 1000u", "Start time cannot be later than the Stop time."},
        {".tran 0 {t} 5 0", "Maximum timestep size must be positive if specified."},
        {".ac oct", "Missing number of points per octave."},
        {".ac lin 5 0 1", "Start frequency must be positive."},
        {".ac list", "Missing frequency points after \"list\""},
        {".dc", "Missing source."},
        {".dc V1 0 1 1 V2 3", "Missing ending value for source V2"},
        {".dc V1 list 1 V2 list", "Bad value after list for source V2"},
        {".noise V(a) dec 1 1 2", "Missing input."},
        {".noise V(a) V1 list 0", "Frequecy must be positive."},
        {".tf V(a)", "Missing source."},
    };
    for (const auto& [command, message] : cases) {
        const SimCommandFields fields = Parsed(command);
        // When no problem is found, a default SimCommandProblem makes the comparison fail with
        // both texts shown instead of throwing.
        EXPECT_EQ(CheckSimCommand(fields, {}).value_or(SimCommandProblem{}).message, message);
    }
}

class SimCommandDialogTest : public GuiTest {
protected:
    // Returns the command the dialog hands back, or "cancelled" when it hands back none. The
    // dialog works on the fixture's fields directly, which lets a test look at the other pages'
    // commands afterwards.
    std::string Edit(const std::string& command) {
        return RunSimCommandDialog(command, fields, {}).value_or("cancelled");
    }

    // The search is limited to direct children because the DC page holds a QTabWidget of its own,
    // which a recursive search could return instead.
    static QTabWidget& PageTabs(QDialog& dialog) {
        return *dialog.findChild<QTabWidget*>({}, Qt::FindDirectChildrenOnly);
    }

    // Replaces the whole text in one change, so the dialog reacts once to the complete command and
    // not to each letter.
    static void TypeCommand(QDialog& dialog, const QString& text) {
        dialog.findChild<QPlainTextEdit*>()->setPlainText(text);
    }

    SimCommandFields fields;
};

TEST_F(SimCommandDialogTest, EditedFieldsWriteTheCommand) {
    user.WillAcceptDialog([](QDialog& dialog) {
        Fill(dialog, "Stop Time", "1m");
        Fill(dialog, "Maximum Timestep", "10u");
        Click(dialog, "Step the load current source");
        // Steady state detection excludes stepping the load: the box checked just before is
        // cleared and disabled.
        Click(dialog, "Stop simulating if steady state is detected");
        const auto& step = Control<QCheckBox>(dialog, "Step the load current source");
        EXPECT_FALSE(step.isChecked() || step.isEnabled());
    });
    // The start time was not filled in, yet 0 is written for it, because the timestep is
    // recognized by its fourth position.
    EXPECT_EQ(Edit(""), ".tran 0 1m 0 10u steady");
}

TEST_F(SimCommandDialogTest, EachPageWritesItsCommandFromItsFields) {
    const struct {
        AnalysisPage page;
        std::function<void(QDialog&)> fill;
        const char* command;
    } cases[] = {
        {AnalysisPage::Ac,
         [](QDialog& dialog) {
             // The sweep type comes first: the label of the points field, "per decade" here,
             // follows from it, and the next Fill looks the field up by that label.
             Fill(dialog, "Type of Sweep", "Decade");
             Fill(dialog, "Number of points per decade", "10");
             Fill(dialog, "Start Frequency", "1");
             Fill(dialog, "Stop Frequency", "1Meg");
         },
         ".ac dec 10 1 1Meg"},
        {AnalysisPage::Dc,
         [](QDialog& dialog) {
             Fill(dialog, "Name of 1st Source to Sweep", "V1");
             Fill(dialog, "Start Value", "0");
             Fill(dialog, "Stop Value", "5");
             Fill(dialog, "Increment", "0.1");
             // Both sources have fields named "Start Value" and "Stop Value", so the tab of the
             // second source must be in front before they are filled.
             PageTabs(dialog).findChild<QTabWidget*>()->setCurrentIndex(1);
             Fill(dialog, "Name of 2nd Source to Sweep", "V2");
             Fill(dialog, "Type of Sweep", "Octave");
             Fill(dialog, "Start Value", "1");
             Fill(dialog, "Stop Value", "10");
             Fill(dialog, "Number of points per octave", "5");
         },
         ".dc V1 0 5 0.1 oct V2 1 10 5"},
        {AnalysisPage::Noise,
         [](QDialog& dialog) {
             Fill(dialog, "Output", "V(out)");
             Fill(dialog, "Input", "V1");
             Fill(dialog, "Type of Sweep", "Linear");
             Fill(dialog, "Number of points", "5");
             Fill(dialog, "Start Frequency", "1");
             Fill(dialog, "Stop Frequency", "2");
         },
         ".noise V(out) V1 lin 5 1 2"},
        {AnalysisPage::Transfer,
         [](QDialog& dialog) {
             Fill(dialog, "Output", "V(out, in)");
             Fill(dialog, "Source", "V1");
         },
         ".tf V(out,in) V1"},
        {AnalysisPage::OperatingPoint, [](QDialog&) {}, ".op"},
    };
    for (const auto& [page, fill, command] : cases) {
        SCOPED_TRACE(command);
        // Without the reset, the commands and the page of the previous case would be carried into
        // this one.
        fields = {};
        user.WillAcceptDialog([&, page = page](QDialog& dialog) {
            // Relies on the tabs standing in the order of the AnalysisPage values.
            PageTabs(dialog).setCurrentIndex(static_cast<int>(page));
            fill(dialog);
            // The command text follows the fields while the dialog is still open, before OK
            // composes anything.
            EXPECT_EQ(dialog.findChild<QPlainTextEdit*>()->toPlainText(), command);
        });
        EXPECT_EQ(Edit(""), command);
    }
}

// Turning pages must not recompose a command whose fields were not edited. Otherwise ".tran 1u 1m
// fra ; note" would lose its step time and its comment, and ".tran 1m\r\n+ uic" its line break.
TEST_F(SimCommandDialogTest, UntouchedCommandsComeBackUnchanged) {
    for (const char* command : {".tran 1u 1m fra ; note", ".ac list 1 10 100", ".op",
                                ".dc V1 0 5 0.1 oct V2 1 10 5", ".tran 1m\r\n+ uic"}) {
        user.WillAcceptDialog([](QDialog& dialog) {
            QTabWidget& tabs = PageTabs(dialog);
            const int page = tabs.currentIndex();
            tabs.setCurrentIndex(3);
            tabs.setCurrentIndex(page);
        });
        EXPECT_EQ(Edit(command), command);
    }
}

TEST_F(SimCommandDialogTest, TypedCommandFillsTheFieldsOrTurnsThePage) {
    // Gives the AC page a command of its own, which the typed .ac command below must leave alone.
    fields = Parsed(".ac oct 5 1 2");
    user.WillAcceptDialog([](QDialog& dialog) {
        TypeCommand(dialog, ".tran 0 2m 1m");
        EXPECT_EQ(Control<QLineEdit>(dialog, "Time to Start Saving Data").text(), "1m");
        // A command of another analysis turns the page but is not taken over: the AC page comes up
        // with its own "oct 5 1 2", and the transient page keeps the last .tran typed.
        TypeCommand(dialog, ".ac dec 10 1 1Meg");
    });
    EXPECT_EQ(Edit(".tran 1"), ".ac oct 5 1 2");
    EXPECT_EQ(fields.Command(AnalysisPage::Transient), ".tran 0 2m 1m");

    // The fields still stand on the AC page from the run before, so text without a directive is
    // read as AC parameters and ".ac" is put in front.
    user.WillAcceptDialog([](QDialog& dialog) { TypeCommand(dialog, " lin 3 1 2"); });
    EXPECT_EQ(Edit(""), ".ac lin 3 1 2");
}

TEST_F(SimCommandDialogTest, ProblemKeepsTheDialogOpenOnItsField) {
    user.WillAcceptDialog([](QDialog& dialog) {
        // Refused because of the 0 points. The message is shown, and the dialog stays open for the
        // corrected value, which the accept after the script then takes.
        dialog.accept();
        auto& points = Control<QLineEdit>(dialog, "Number of points per decade");
        EXPECT_EQ(dialog.focusWidget(), &points);
        // insert() replaces the selection. The result 20 shows that the refused 0 was selected
        // along with the focus; otherwise the digits would be added to it.
        points.insert("20");
    });
    EXPECT_EQ(Edit(".ac dec 0 1 1k"), ".ac dec 20 1 1k");
    EXPECT_THAT(user.MessageTexts(),
                testing::ElementsAre("Number of points per decade must be positive."));
}

TEST_F(SimCommandDialogTest, ChooserReturnsTheSelectedAnalysis) {
    user.WillAcceptDialog([](QDialog& dialog) {
        QListWidget& list = *dialog.findChild<QListWidget*>();
        list.setCurrentRow(1);
        // Shows the directive up to its first line break, so ".param a=1" does not appear.
        EXPECT_EQ(list.currentItem()->text(), ".ac dec 1 1 2");
    });
    const std::string directives[] = {".tran 1m", ".ac dec 1 1 2\r\n.param a=1"};
    // The result is an index into the directives passed in, not the text of the row.
    EXPECT_EQ(RunSelectAnalysisDialog(directives), 1);
}

}  // namespace
}  // namespace vorna
