/*
 * Drives symbol windows by executing commands in a running application, next to the schematics
 * that use the symbols. Before a command on a document opened from the scratch directory, that
 * document's view is activated, so that the command reaches the window meant. Answers to dialogs
 * are queued with the scripted user ahead of the command or save that asks for them. Results are
 * read from the netlist, the active document, a later dialog or the saved bytes.
 */
#include <QComboBox>
#include <QDialog>
#include <QTableWidget>

#include "base/file.h"
#include "schematic/drawing/model_services.h"
#include "schematic/editor/document/drx_doc.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/model/netlist/netlister.h"
#include "shell/shell_commands.h"
#include "symbol/editor/symbol_commands.h"
#include "symbol/editor/symbol_view.h"
#include "tests/app/support/app_test.h"

namespace vorna {
namespace {

using testing::HasSubstr;

// Pin A sits at x = -32 with order 1 and pin A1 at x = 32 with order 2, where the two wires of
// kSheet end. Net "in" therefore meets the first pin and "out" the second.
constexpr char kCell[] =
    "Version 4\r\nSymbolType CELL\r\nRECTANGLE Normal -32 -16 32 16\r\nSYMATTR Prefix X\r\n"
    "PIN -32 0 LEFT 8\r\nPINATTR PinName A\r\nPINATTR SpiceOrder 1\r\n"
    "PIN 32 0 LEFT 8\r\nPINATTR PinName A1\r\nPINATTR SpiceOrder 2\r\n";
constexpr char kSheet[] =
    "Version 4\nSHEET 1 880 680\nWIRE -96 0 -32 0\nWIRE 32 0 96 0\nFLAG -96 0 in\n"
    "FLAG 96 0 out\nSYMBOL cel2 0 0 R0\nSYMATTR InstName X1\nTEXT -96 96 Left 2 !.op\n";

class SymbolWindowTest : public AppTest {
protected:
    // Start runs during construction, so its virtual call to BeforeInitInstance can't reach an
    // override in a class derived from this one.
    SymbolWindowTest() { Start(); }

    std::string NetlistOf(CDrxDoc& sheet) {
        const ModelContext& model = Context().Shared<ModelServices>().Context();
        return NetlistHierarchy(sheet.GetSheet(), scratch.Path(), model).value().text;
    }
};

TEST_F(SymbolWindowTest, SwappedPinOrdersReachAnOpenSchematicsNetlist) {
    scratch.Write("cel2.asy", kCell);
    auto* sheet =
        dynamic_cast<CDrxDoc*>(Context().OpenDocumentFile(scratch.Write("a.asc", kSheet)));
    ASSERT_TRUE(sheet);
    EXPECT_THAT(NetlistOf(*sheet), HasSubstr("\nXX1 in out\n"));

    Document* symbol = Context().OpenDocumentFile(scratch / "cel2.asy");
    ASSERT_TRUE(symbol);
    symbol->GetView().Activate();
    user.WillAcceptDialog([](QDialog& dialog) {
        auto& table = *dialog.findChild<QTableWidget*>();
        // Column 1 holds the order: row 0, pin A, goes from 1 to 2 and the other pin from 2 to 1.
        // The nets are listed by this order, so "in out" becomes "out in".
        table.item(0, 1)->setText("2");
        table.item(1, 1)->setText("1");
    });
    ASSERT_TRUE(Context().Commands().Execute(cmd::symbol::kPinTable));
    ASSERT_TRUE(symbol->Save());
    // The sheet is neither closed nor reopened in between, so the saved symbol has to replace the
    // definition that its first netlist used.
    EXPECT_THAT(NetlistOf(*sheet), HasSubstr("\nXX1 out in\n"));
}

TEST_F(SymbolWindowTest, OpenSchematicMakesAnUnsavedSheetNamedAfterTheSymbol) {
    Document* symbol = Context().OpenDocumentFile(scratch.Write("block.asy", "Version 4\r\n"));
    ASSERT_TRUE(symbol);
    symbol->GetView().Activate();
    ASSERT_TRUE(Context().Commands().Execute(cmd::symbol::kOpenSchematic));
    auto* sheet = dynamic_cast<CDrxDoc*>(Documents().ActiveDocument());
    ASSERT_TRUE(sheet);
    // The path comes from the symbol's with the extension exchanged, block.asy giving block.asc,
    // but nothing may be written until the user saves.
    EXPECT_EQ(sheet->Path(), scratch / "block.asc");
    EXPECT_FALSE(std::filesystem::exists(scratch / "block.asc"));

    // This symbol declares SymbolType CELL, while block.asy above declares no type at all; the
    // command is offered for that one and disabled here.
    Document* component = Context().OpenDocumentFile(scratch.Write("r.asy", kCell));
    component->GetView().Activate();
    EXPECT_FALSE(Context().Commands().State(cmd::symbol::kOpenSchematic).enabled);
}

TEST_F(SymbolWindowTest, OpenSchematicLeavesABlockOpenForAnInstanceInItsHierarchy) {
    scratch.Write("blk.asy", "Version 4\r\nSymbolType BLOCK\r\n");
    scratch.Write("blk.asc", "Version 4\nSHEET 1 880 680\n");
    auto* top = dynamic_cast<CDrxDoc*>(
        Context().OpenDocumentFile(scratch.Write("top.asc",
                                                 "Version 4\nSHEET 1 880 680\nSYMBOL blk 0 0 R0\n"
                                                 "SYMATTR InstName X1\n")));
    ASSERT_TRUE(top);
    auto* block = dynamic_cast<CDrxDoc*>(Context().OpenDocumentFile(scratch / "blk.asc"));
    ASSERT_TRUE(block);
    // Binding makes the block's sheet a view of instance X1 below top.asc. The assertion that
    // follows makes sure this state exists before the command gets a chance to disturb it.
    block->BindToBlockInstance(*top, top->GetSheet().instances.at(0));
    ASSERT_EQ(block->Root().path, scratch / "top.asc");

    Document* symbol = Context().OpenDocumentFile(scratch / "blk.asy");
    ASSERT_TRUE(symbol);
    // The symbol gets the same root as the open block, which puts both in one hierarchy. The cast
    // to a reference throws if the document is no HierarchyMember.
    dynamic_cast<HierarchyMember&>(*symbol).SetRoot({scratch / "top.asc", scratch.Path()});
    symbol->GetView().Activate();
    ASSERT_TRUE(Context().Commands().Execute(cmd::symbol::kOpenSchematic));
    // The comparison is of pointers: the document already open has to come to the front, with its
    // root and instance unchanged, not a second one for the same file.
    EXPECT_EQ(Documents().ActiveDocument(), block);
    EXPECT_EQ(block->Root().path, scratch / "top.asc");
    EXPECT_EQ(block->Block().instanceName, "X1");
}

TEST_F(SymbolWindowTest, SchematicAndSymbolWindowsShareTheStyleOfNewShapes) {
    Document* symbol = Context().OpenDocumentFile(scratch.Write("s.asy", "Version 4\r\n"));
    ASSERT_TRUE(symbol);
    symbol->GetView().Activate();
    user.WillAcceptDialog(
        [](QDialog& dialog) { Control<QComboBox>(dialog, "Line Style").setCurrentIndex(3); });
    ASSERT_TRUE(Context().Commands().Execute(cmd::symbol::kLineStyle));

    Document* sheet =
        Context().OpenDocumentFile(scratch.Write("a.asc", "Version 4\nSHEET 1 880 680\n"));
    ASSERT_TRUE(sheet);
    sheet->GetView().Activate();
    // No entry has index -1, so the final check can't pass on a dialog that was never shown.
    int shown = -1;
    user.WillAcceptDialog([&shown](QDialog& dialog) {
        shown = Control<QComboBox>(dialog, "Line Style").currentIndex();
    });
    ASSERT_TRUE(Context().Commands().Execute(cmd::schematic::kLineStyle));
    EXPECT_EQ(shown, 3);
}

TEST_F(SymbolWindowTest, NewSymbolIsSavedAsAnEmptyBlock) {
    ASSERT_TRUE(Context().Commands().Execute(cmd::kNewSymbol));
    Document* symbol = Documents().ActiveDocument();
    ASSERT_TRUE(dynamic_cast<CasyView*>(&symbol->GetView()));
    user.WillChooseFiles({scratch / "new.asy"});
    ASSERT_TRUE(symbol->Save());
    // The bytes are compared whole, so the line ends must be CR LF and no shape, pin or attribute
    // may follow the type.
    EXPECT_EQ(ReadFile(scratch / "new.asy"), "Version 4\r\nSymbolType BLOCK\r\n");
}

}  // namespace
}  // namespace vorna
