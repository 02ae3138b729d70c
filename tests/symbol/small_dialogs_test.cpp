/*
 * Runs the small symbol dialogs one at a time with scripted input and compares what they return. A
 * script queued with WillAcceptDialog is followed by OK, while one queued with WillUseDialog has
 * to close the dialog itself, or the dialog comes back without a result. Message boxes take their
 * replies from the answers queued with WillAnswer, in order, and their texts collect in
 * user.messages.
 */
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

#include "symbol/dialogs/justified_text_dialogs.h"
#include "symbol/dialogs/part_info_dialog.h"
#include "symbol/dialogs/schematic_block_dialog.h"
#include "symbol/dialogs/select_instance_dialog.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using SmallDialogTest = GuiTest;
using enum Justification;

TEST_F(SmallDialogTest, JustificationSurvivesAndTurnsVertical) {
    // The box toggles between a justification and its vertical twin, in both directions: Left
    // gives VLeft, VRight gives Right. Unplaced and Invisible form such a pair as well. The blanks
    // around "1k" are trimmed on the way.
    for (const auto& [code, turned] : {std::pair{Left, VLeft},
                                       {VRight, Right},
                                       {Center, VCenter},
                                       {Top, VTop},
                                       {VBottom, Bottom},
                                       {Unplaced, Invisible}}) {
        user.WillAcceptDialog([](QDialog& dialog) { Click(dialog, "Vertical Text"); });
        EXPECT_EQ(RunSymbolAttributeDialog({"Value", {" 1k ", code}}),
                  (JustifiedText{"1k", turned}));
    }
    user.WillAcceptDialog();
    // Nothing is clicked here: the text dialog alone turns Unplaced into Left.
    EXPECT_EQ(RunSymbolTextDialog({"a", Unplaced}).value().justification, Left);
}

/// A list without choice is answered at once, without a dialog.
TEST_F(SmallDialogTest, SelectInstanceAsksOnlyAmongSeveral) {
    for (const MemberKind kind : {MemberKind::Instance, MemberKind::Voltage}) {
        EXPECT_EQ(RunSelectInstanceDialog({}, kind), std::nullopt);
        // Empty names are no choices, so a list of nothing else counts as empty, and one real name
        // among them is returned at once.
        EXPECT_EQ(RunSelectInstanceDialog({"", ""}, kind), std::nullopt);
        EXPECT_EQ(RunSelectInstanceDialog({"", "a[3]", ""}, kind), "a[3]");
    }
    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Voltage");
        auto& list = *dialog.findChild<QComboBox*>();
        // Voltages are listed as V(name), but the bare name is returned. The empty entry between
        // the two is not offered.
        EXPECT_EQ(list.currentText(), "V(a[2])");
        list.setCurrentIndex(list.findText("V(a[3])"));
    });
    EXPECT_EQ(RunSelectInstanceDialog({"a[2]", "", "a[3]"}, MemberKind::Voltage), "a[3]");
    // Instance is the default kind. The script leaves the dialog open, so it ends without a
    // choice.
    user.WillUseDialog([](QDialog& dialog) { EXPECT_EQ(dialog.windowTitle(), "Select Instance"); });
    EXPECT_EQ(RunSelectInstanceDialog({"X[0]", "X[1]"}), std::nullopt);
}

TEST_F(SmallDialogTest, InstanceNamesAreChecked) {
    // Each name holds one forbidden character, and the message begins with the word for it. "D[0:
    // 3]" is refused for its blank before any question about an array is asked.
    const std::pair<const char*, const char*> refusals[] = {{"D[0: 3]", "The space"},
                                                            {"R§1", "The chapter"},
                                                            {"a:b", "The colon"},
                                                            {"a{", "The opening"}};
    for (const auto& [name, refusal] : refusals) {
        user.WillAcceptDialog(
            [name](QDialog& dialog) { dialog.findChild<QLineEdit*>()->insert(name); });
        // The refused OK leaves the dialog open; it is then dismissed, hence no result.
        EXPECT_FALSE(RunAttributeEditDialog({"Name", {"R1"}, true}));
        EXPECT_THAT(user.messages.back().text, testing::StartsWith(refusal));
    }
}

TEST_F(SmallDialogTest, BlockAsksAboutANewArrayOnlyAndKeepsALongName) {
    // The name is 45 characters long and already an array, and must come back uncut and without a
    // question, as the comparison of the fields shows.
    SchematicBlockRequest request{
        scratch / "a.asy", {}, {std::string(40, 'x') + "[0:1]", false, "a=1"}};
    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "Open Symbol"); });
    const SchematicBlockResult result = RunSchematicBlockDialog(request).value();
    EXPECT_EQ(result.fields, request.fields);
    EXPECT_EQ(result.open.target, OpenRequest::Target::Symbol);

    // The answers are used in this order: No returns to the dialog after the first accept, Cancel
    // closes it without a result after the second.
    user.WillAnswer(Answer::No);
    user.WillAnswer(Answer::Cancel);
    user.WillUseDialog([](QDialog& dialog) {
        Fill(dialog, "Instance Name", "X[0:999]");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(RunSchematicBlockDialog(request));
    // X[0:999] has 1000 elements, so the question lists the first ones and ends the list with
    // dots.
    EXPECT_THAT(user.messages.back().text, testing::EndsWith("  ...\n\n Is this what you want?"));
}

TEST_F(SmallDialogTest, SchematicTextBreaksLinesOnCtrlMAndClosesOnEnterOrADoubleClick) {
    user.WillUseDialog([](QDialog& dialog) {
        auto* edit = dialog.findChild<QPlainTextEdit*>();
        // Two breaks leave an empty line between "b" and "c". It is written as a single blank,
        // while the blank typed after "c" is cut.
        QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier);
        QTest::keyClicks(edit, "c ");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(RunSchematicTextDialog({"a\r\nb"}), SchematicTextFields{"a\r\nb\r\n \r\nc"});

    user.WillUseDialog([](QDialog& dialog) {
        // Two clicks on the same button count as a double click, which chooses Comment and closes
        // the dialog. That is why a result exists although the script never accepts.
        Click(dialog, "Comment");
        Click(dialog, "Comment");
    });
    EXPECT_TRUE(RunSchematicTextDialog({"a"}).value().isComment);
}

// A base class instead of a member, so that the directory exists before the GuiTest constructor
// receives its path. Bases are constructed in the order they are listed and members after them, so
// PrivateInstallation has to stay first in PartInfoTest.
struct PrivateInstallation {
    ScratchDirectory installation;
};

class PartInfoTest : public PrivateInstallation, public GuiTest {
protected:
    PartInfoTest() : GuiTest(installation.Path()) {}
};

TEST_F(PartInfoTest, FixtureIsOfferedOnlyFromItsDirectoryAndNotToItself) {
    // The fixture is found by the part name without its leading letters: QJX1234 leads to
    // 1234.asc.
    const auto fixture = installation.Write("examples/jigs/1234.asc", "");
    installation.Write("examples/secret.asc", "");
    // The last member is the schematic the dialog is opened from; in the second case that is the
    // fixture itself. "../secret" would lead from jigs to a file that exists, so the name is
    // refused for its path and not because the file is missing.
    const std::pair<PartInfo, bool> cases[] = {{{"QJX1234", "", scratch / "a.asc"}, true},
                                               {{"QJX1234", "", fixture}, false},
                                               {{"QJ../secret", "", {}}, false}};
    for (const auto& [part, isOffered] : cases) {
        user.WillUseDialog([isOffered](QDialog& dialog) {
            EXPECT_EQ(FindControl(dialog, "Open this macromodel's test fixture") != nullptr,
                      isOffered);
            EXPECT_FALSE(FindControl(dialog, "Go to Ambrelune website for datasheet"));
        });
        RunPartInfoDialog(part, context);
    }
}

TEST(Datasheet, PartNameIsEncodedInTheAddress) {
    // Unencoded, the & would start another query item and the # a fragment, and the part name
    // would be cut short.
    EXPECT_EQ(DatasheetUrl("https://example.com/?q=%s", "QJ1234&a=#").toString(QUrl::FullyEncoded),
              "https://example.com/?q=QJ1234%26a%3D%23");
}

}  // namespace
}  // namespace vorna
