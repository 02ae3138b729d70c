/*
 * Tests the dialogs that edit the attributes of a component instance and of a symbol. The fixture
 * links the two, so that the instance inherits what it doesn't override. Each test queues its
 * scripts first, because the dialog runs them inside the call that opens it. EditInstance writes
 * the result back into the instance, while the symbol editor returns an edited copy.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "platform/output/clipboard.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/attributes/attribute_access.h"
#include "symbol/attributes/attribute_list.h"
#include "symbol/attributes/component_attribute_dialog.h"
#include "symbol/attributes/symbol_attribute_dialogs.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using enum AttributeId;

class AttributeDialogTest : public GuiTest {
protected:
    // The symbol supplies SpiceModel "fast" and a Value of "1k" with a window; the instance has
    // just a name of its own. It points to the symbol member, so the tests can change that in
    // place.
    AttributeDialogTest() {
        symbol.path = scratch / "part.asy";
        SetSymbolAttribute(symbol, SpiceModel, "fast");
        SetSymbolAttribute(symbol, Value, "1k");
        SetSymbolAttributeWindow(symbol, Value, {{8, 16}, Justification::Right});
        instance.symbol = &symbol;
        SetInstanceName(instance, "R1");
    }

    const ModelContext& Model() { return context.Shared<ModelServices>().Context(); }

    static AttributeList& List(QDialog& dialog) { return *dialog.findChild<AttributeList*>(); }

    // The field's label is the name in the selected row, so the row has to be selected before Fill
    // can look for it.
    static void Enter(QDialog& dialog, AttributeId id, const QString& value) {
        List(dialog).Select(id);
        Fill(dialog, List(dialog).currentItem()->text(0), value);
    }

    /// Applies the changes to `instance`.
    OpenRequest EditInstance(std::vector<std::string> spiceModels = {}) {
        const auto result = RunComponentAttributeDialog(
            {instance, scratch / "part.asc", std::move(spiceModels)}, context);
        // A result without attributes means that nothing changed, and the instance then keeps
        // those it has.
        instance.attributes = result.value().attributes.value_or(instance.attributes);
        return result->open;
    }

    SymbolDef symbol;
    SymbolInstance instance;
};

TEST_F(AttributeDialogTest, OkWithoutEditsMasksNothingInherited) {
    user.WillAcceptDialog();
    // No attributes come back, so "fast" and "1k" have not been copied into the instance, where
    // they would hide the symbol's values.
    EXPECT_FALSE(RunComponentAttributeDialog({instance}, context).value().attributes);
}

TEST_F(AttributeDialogTest, CancelAndOkStandOnTheQuartersOfTheWidthAndReturnMeansOk) {
    user.WillUseDialog([](QDialog& dialog) {
        dialog.resize(800, dialog.height());
        // Lets the layout take up the new width before positions are measured.
        QApplication::processEvents();
        const auto middle = [&dialog](const QString& text) {
            const auto& button = Control<QPushButton>(dialog, text);
            return button.mapTo(&dialog, button.rect().center()).x();
        };
        // A quarter of 800 is 200 and three quarters are 600; the 16 pixels leave room for margins
        // and rounding.
        EXPECT_NEAR(middle("Cancel"), 200, 16);
        EXPECT_NEAR(middle("OK"), 600, 16);
        // The script doesn't accept the dialog itself, so the result below depends on this key,
        // sent to the list and not to a button.
        QTest::keyClick(&List(dialog), Qt::Key_Return);
    });
    EXPECT_TRUE(RunComponentAttributeDialog({instance}, context));
}

TEST_F(AttributeDialogTest, EmptyingOverridesOrRemovesAndShowingUsesTheSymbolsWindow) {
    SetInstanceAttribute(instance, SpiceModel, "slow");
    SetInstanceAttribute(instance, SpiceLine, "m=2");
    user.WillAcceptDialog([](QDialog& dialog) {
        // SpiceModel has the symbol's "fast" beneath it, so clearing it must store an empty
        // override; otherwise "fast" would return. SpiceLine has nothing beneath it, so a blank
        // text removes it altogether.
        Enter(dialog, SpiceModel, "");
        Enter(dialog, SpiceLine, " ");
        List(dialog).Select(Value);
        Click(dialog, "Visible");
    });
    EditInstance();
    EXPECT_EQ(InheritedAttributeValue(instance, SpiceModel), "");
    EXPECT_FALSE(FindInstanceAttribute(instance, SpiceLine));
    // Making Value visible gives the instance an attribute with the symbol's window, but its text
    // must still be the inherited "1k".
    EXPECT_EQ(InheritedAttributeValue(instance, Value), "1k");
    EXPECT_TRUE(SymbolWindowMatches(symbol, FindInstanceAttribute(instance, Value)->window, Value));
}

TEST_F(AttributeDialogTest, RefusedNameAlsoDropsTheOpenRequest) {
    user.WillAcceptDialog([](QDialog& dialog) {
        // The bad name is in place when Open Symbol is clicked, so the request is refused with a
        // message and the dialog stays open. The later OK with "R2" succeeds and must not carry
        // the old request along.
        Enter(dialog, InstName, "R 1");
        Click(dialog, "Open Symbol");
        Enter(dialog, InstName, "R2");
    });
    EXPECT_EQ(EditInstance().target, OpenRequest::Target::Nothing);
    EXPECT_EQ(InstanceName(instance), "R2");
    EXPECT_THAT(user.MessageTexts(),
                testing::ElementsAre("Problem with InstName: R 1\n\nThe space character, ' ', is "
                                     "not\nallowed in an instance name."));
}

TEST_F(AttributeDialogTest, SchematicOfAnArrayIsOpenedForOneMember) {
    scratch.Write("part.asc", "");
    SetInstanceName(instance, "X[0:2]");
    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "Open Schematic"); });
    // Scripts are used in the order queued, so this one is for the choice of a member. Index 1 of
    // X[0], X[1] and X[2] is X[1]. The Yes below answers the question about the array.
    user.WillAcceptDialog(
        [](QDialog& dialog) { dialog.findChild<QComboBox*>()->setCurrentIndex(1); });
    user.WillAnswer(Answer::Yes);
    const OpenRequest open = EditInstance();
    EXPECT_EQ(open.target, OpenRequest::Target::Schematic);
    EXPECT_EQ(open.member, "X[1]");
    EXPECT_EQ(user.messages.at(0).text,
              "InstName: \"X[0:2]\" is an array of parts:\n\n   X[0], X[1], and X[2]\n\n"
              " Is this what you want?");
}

TEST_F(AttributeDialogTest, SpiceModelIsChosenFromTheList) {
    SetInstanceAttribute(instance, SpiceModel, "FAST");
    user.WillAcceptDialog([](QDialog& dialog) {
        // The instance's "FAST" selects the entry "fast", so the match ignores case. Control
        // throws if the field is no combo box, as which it must appear when models are passed in.
        auto& choices = Control<QComboBox>(dialog, "SpiceModel");
        EXPECT_EQ(choices.currentText(), "fast");
        choices.setCurrentIndex(0);
    });
    EditInstance({"slow", "fast"});
    EXPECT_EQ(InstanceAttributeText(instance, SpiceModel), "slow");
}

TEST_F(AttributeDialogTest, DerivedColumnFollowsEditsInAProjectMode) {
    // Set before the dialog opens, since the derived column is tested in a project mode.
    settings.modes.project = ProjectMode::Dorvane;
    user.WillAcceptDialog([](QDialog& dialog) {
        const int usualRows = List(dialog).topLevelItemCount();
        // Length refers to Width, which has no value until later. Once Width is 2, the derived
        // column must show 2*3 = 6 although Length wasn't edited again.
        Enter(dialog, Length, "(#[Width]*3)");
        Click(dialog, "List all possible Attributes");
        EXPECT_GT(List(dialog).topLevelItemCount(), usualRows);
        Enter(dialog, Width, "2");
        // This value refers to itself; evaluating it must neither hang nor upset the other rows.
        Enter(dialog, Value, "#[Value]x");
        List(dialog).Select(Length);
        EXPECT_EQ(List(dialog).currentItem()->text(2), "6");
    });
    EditInstance();
    // The instance stores the expression as typed, not the 6 derived from it.
    EXPECT_EQ(InstanceAttributeText(instance, Length), "(#[Width]*3)");
}

TEST_F(AttributeDialogTest, ListSortsEmptyTextsLastAndCopies) {
    user.WillUseDialog([](QDialog& dialog) {
        List(dialog).Select(Value);
        // Sorts by the value column through the header's signal. The rows move, but the selection
        // has to stay with Value.
        emit List(dialog).header()->sectionClicked(1);
        EXPECT_EQ(List(dialog).SelectedRow()->id, Value);
        QTest::keyClick(&List(dialog), Qt::Key_C, Qt::ControlModifier);
    });
    RunSymbolAttributeEditorDialog(symbol, Model());
    // "1k" sorts before "fast", and the empty Description comes after both, where plain string
    // order would put it first. Columns are separated by tabs and rows end in CR LF; further rows
    // may follow.
    EXPECT_THAT(ClipboardText(),
                testing::StartsWith("Value\t1k\r\nSpiceModel\tfast\r\nDescription\t\r\n"));
}

TEST_F(AttributeDialogTest, SymbolTakesCaseChangesAndKeepsTheWindowOfAClearedValue) {
    user.WillAcceptDialog([](QDialog& dialog) {
        Enter(dialog, SpiceModel, "FAST");
        Enter(dialog, Value, "");
        Fill(dialog, "Symbol Type", "Cell");
    });
    const SymbolDef edited = RunSymbolAttributeEditorDialog(symbol, Model()).value();
    EXPECT_EQ(edited.type, SymbolType::Cell);
    // A change from "fast" to "FAST" has to count as an edit even though it differs only in case.
    EXPECT_EQ(SymbolAttributeText(edited, SpiceModel), "FAST");
    EXPECT_EQ(SymbolAttributeText(edited, Value), "");
    // Clearing the text must not take the window with it, so the empty Value still counts as
    // visible.
    EXPECT_TRUE(IsSymbolAttributeVisible(edited, Value));

    symbol.type = SymbolType::Component;  // Not offered outside the project modes.
    user.WillAcceptDialog();
    // No result means no change: OK without edits must not replace a type that the dialog can't
    // offer.
    EXPECT_FALSE(RunSymbolAttributeEditorDialog(symbol, Model()));
}

TEST_F(AttributeDialogTest, WindowToAddIsTheSelectedRow) {
    user.WillAcceptDialog();
    // Accepting with no row selected gives no attribute, rather than falling back on some first
    // row.
    EXPECT_FALSE(RunAddAttributeWindowDialog(Model()));
    user.WillAcceptDialog([](QDialog& dialog) { List(dialog).Select(Value2); });
    EXPECT_EQ(RunAddAttributeWindowDialog(Model()), Value2);
}

}  // namespace
}  // namespace vorna
