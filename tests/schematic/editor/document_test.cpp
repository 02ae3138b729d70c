/*
 * Edits, saves, closes and links schematic documents through their real windows, with the files in
 * a scratch directory and the user's answers queued beforehand. AddComment supplies a small
 * undoable edit for the tests of undo and saving. HierarchyTest opens three sheets nested as
 * blocks, and its tests follow net names, logs, highlights and the waveform window from one level
 * to another.
 */
#include <QFontMetricsF>
#include <QPlainTextEdit>

#include "base/path.h"
#include "platform/qt_text.h"
#include "schematic/drawing/model_services.h"
#include "schematic/editor/document/hierarchy.h"
#include "schematic/model/library/symbol_loader.h"
#include "tests/schematic/editor/support/sheet_view_test.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SchematicDocumentTest : public SheetViewTest {
protected:
    void AddComment(std::string text) {
        // The state is stored before the change; stored afterwards, undo would bring back the edit
        // itself.
        Doc().PushUndo();
        GetSheet().texts.push_back({{0, 400}, Justification::Left, std::move(text)});
        Doc().TidyAndRefit();
    }
};

TEST_F(SchematicDocumentTest, AnEmptyFileOpensAsASheet) {
    ASSERT_TRUE(context.OpenDocumentFile(scratch.Write("empty.asc", "")));
    // Opening the empty file also writes a default sheet into it.
    EXPECT_EQ(scratch.Read("empty.asc"), "Version 3\nSHEET 1 880 680\n");
}

TEST_F(SchematicDocumentTest, UndoKeepsAsManyStatesAsTheSettingSays) {
    settings.drafting.undoHistorySize = 2;
    Open(kDividerRecords);
    AddComment("one");
    const std::string afterOne = SheetText();
    AddComment("two");
    AddComment("three");
    const std::string afterThree = SheetText();

    // With room for two states, two of the three steps succeed and end after the first edit. The
    // third changes nothing and reports "Nothing to Undo"; redo behaves alike.
    for (int step = 0; step < 3; ++step) TypeKey("F9");
    EXPECT_EQ(SheetText(), afterOne);
    for (int step = 0; step < 3; ++step) TypeKey("Shift+F9");
    EXPECT_EQ(SheetText(), afterThree);
    EXPECT_THAT(user.MessageTexts(), ElementsAre("Nothing to Undo", "Nothing to Redo"));

    TypeKey("Alt+Backspace");
    EXPECT_TRUE(State(cmd::kRedo).enabled);
    // A new edit drops the states that could have been redone.
    AddComment("four");
    EXPECT_FALSE(State(cmd::kRedo).enabled);
}

TEST_F(SchematicDocumentTest, NewRecordsAreNeitherSavedNorRememberedButMarkedOnesAre) {
    Open(kDividerRecords);
    const std::string before = SheetText();
    // One instance is merely marked, and one flag is still being carried. Saving must write the
    // first and leave out the second, which gives the text from before.
    GetSheet().instances[1].marks.marked = true;
    GetSheet().flags.push_back({.position = {}, .name = "carried", .marks = {.inTransit = true}});
    Execute(cmd::kSave);
    EXPECT_EQ(scratch.Read("sheet.asc"), before);

    AddComment("edit");
    Execute(cmd::kUndo);
    EXPECT_EQ(SheetText(), before);
    // Undo brought back a sheet with nothing in transit, so there is nothing left to settle.
    EXPECT_FALSE(SettleSheet(GetSheet()));
}

TEST_F(SchematicDocumentTest, AFailedSaveAtCloseKeepsTheWindowAndTheEdit) {
    Open(kDividerRecords, "gone/sheet.asc");
    AddComment("edit");
    // With its directory gone the file can't be written, so the "Yes" to saving leads to a failure
    // and the window has to stay.
    fs::remove_all(scratch / "gone");
    user.WillAnswer(Answer::Yes);
    EXPECT_FALSE(Doc().Close());
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(SchematicDocumentTest, SaveAsAsksAboutTheFileThatIsReallyWritten) {
    Open(kDividerRecords);
    scratch.Write("other.asc", "precious");
    // Both names lead to other.asc, which exists, so each brings up the question about
    // overwriting. "No" returns to the choice of a file, and a single SaveAs uses up all three
    // choices before it gives up.
    for (const char* name : {"other", "other.sch"}) {
        user.WillChooseFiles({scratch / name});
        user.WillAnswer(Answer::No);
    }
    user.WillChooseFiles({scratch / "other.txt"});
    EXPECT_FALSE(Doc().SaveAs());
    EXPECT_EQ(user.MessageTexts().back(), "Unrecognized file name extension");
    EXPECT_TRUE(user.messages.at(0).cautiousByDefault);  // No is the default answer.
    EXPECT_EQ(scratch.Read("other.asc"), "precious");

    user.WillChooseFiles({scratch / "other.sch"});
    user.WillAnswer(Answer::Yes);
    EXPECT_TRUE(Doc().SaveAs());
    // ".sch" is accepted as a choice, but the file is written and titled as ".asc".
    EXPECT_EQ(Doc().Title(), "other.asc");
    EXPECT_EQ(GetSheet().path, scratch / "other.asc");
    EXPECT_THAT(scratch.Read("other.asc"), HasSubstr("InstName R2"));
}

// Two pins, the second a bus of two bits, at (0, 0) and (0, 32), where Holding puts its flags.
constexpr std::string_view kBlockSymbol = R"(Version 4
SymbolType BLOCK
PIN 0 0 LEFT 8
PINATTR PinName A
PINATTR SpiceOrder 1
PIN 0 32 LEFT 8
PINATTR PinName D[0:1]
PINATTR SpiceOrder 2
)";

class HierarchyTest : public SchematicDocumentTest {
protected:
    /// top.asc holds mid as X1, which holds leaf as X2; each block is open below its parent.
    HierarchyTest() {
        // The symbols must be on disk before the sheets that use them are opened.
        for (const char* name : {"mid.asy", "leaf.asy"}) scratch.Write(name, kBlockSymbol);
        top = &Open(Holding("mid", "X1", "in", "bus[5:4]"), "top.asc").Doc();
        mid = &Open(Holding("leaf", "X2", "inner", "D[0:1]"), "mid.asc").Doc();
        leaf = &Open("", "leaf.asc").Doc();
        // Bound from the top down. Bits pair up in the order written: D[0:1] on bus[5:4] makes
        // D[0] bus[5] and D[1] bus[4].
        mid->BindToBlockInstance(*top, top->GetSheet().instances[0]);
        leaf->BindToBlockInstance(*mid, mid->GetSheet().instances[0]);
    }

    static std::string Holding(const char* block, const char* name, const char* net,
                               const char* bus) {
        // The flags sit on the block's pins, so the nets are connected without any wire.
        return fmt::format("FLAG 0 0 {}\nFLAG 0 32 {}\nSYMBOL {} 0 0 R0\nSYMATTR InstName {}\n",
                           net, bus, block, name);
    }

    CDrxDoc* top;
    CDrxDoc* mid;
    CDrxDoc* leaf;
};

TEST_F(HierarchyTest, NamesAreTranslatedThroughEveryParent) {
    EXPECT_EQ(leaf->Title(), "leaf.asc -- Instance: X2");
    EXPECT_EQ(FindTopLevelDocument(*leaf), top);
    EXPECT_EQ(mid->HierarchicalNetName("a"), "in");
    // Ground keeps its name everywhere. "n" is no port and collects both instance names. "A" leads
    // to "inner" in mid, which is no port there and gets X1 only. "d[0]" passes through both
    // blocks to bus[5], whatever its case.
    const std::pair<const char*, const char*> names[] = {
        {"0", "0"}, {"n", "X1:X2:n"}, {"A", "X1:inner"}, {"d[0]", "bus[5]"}, {"D[1]", "bus[4]"}};
    for (const auto& [own, global] : names) EXPECT_EQ(leaf->HierarchicalNetName(own), global);
    // The leaf was opened last and is active; being a block, it offers no bill of materials.
    EXPECT_FALSE(State(cmd::schematic::kShowBillOfMaterials).enabled);
}

TEST_F(HierarchyTest, ABlockSheetListsTheLogOfItsTopLevelRun) {
    // A log beside the block's own file does not count; only that of the top sheet does.
    scratch.Write("leaf.log", "its own\n");
    EXPECT_FALSE(State(cmd::kViewErrorLog).enabled);
    scratch.Write("top.log", "the run\n");
    EXPECT_TRUE(State(cmd::kViewErrorLog).enabled);
    // Queued before the command, since the check has to run while the dialog is open.
    user.WillUseDialog([](QDialog& listing) {
        const auto* text = listing.findChild<QPlainTextEdit*>();
        EXPECT_EQ(text->toPlainText(), "the run\n");
        EXPECT_DOUBLE_EQ(text->tabStopDistance(),
                         16 * QFontMetricsF(text->font()).horizontalAdvance(' '));
    });
    Execute(cmd::kViewErrorLog);
}

TEST_F(HierarchyTest, AHighlightedNetIsFollowedIntoABlock) {
    CDrxDoc& block = Open("WIRE 0 0 64 0\nFLAG 0 0 A\n", "wired.asc").Doc();
    // The net is highlighted before the block is bound, so the binding itself has to bring the
    // highlight in. The colour is read in the middle of the block's wire.
    HighlightNet(context, "in");
    block.BindToBlockInstance(*top, top->GetSheet().instances[0]);
    EXPECT_EQ(ToRgb(ColorAt({32, 0})), settings.colors.schematic[SchematicColor::Highlight]);
}

TEST_F(HierarchyTest, AnOpenBlockIsReadFromItsWindowAndOpenedOnce) {
    // The sheet returned is the one in the window, so edits not yet saved are seen too.
    EXPECT_EQ(top->Model().host.FindOpenSchematicSheet(scratch / "mid.asc"), &mid->GetSheet());
    // The "." makes the path differ as text, yet it names the same file and must not open a second
    // window.
    EXPECT_EQ(OpenOrActivateSchematic(context, scratch / "." / "mid.asc"), mid);
    EXPECT_EQ(&Doc(), mid);
}

TEST_F(HierarchyTest, BindingsAreRebuiltOnlyWhenThePinsChange) {
    const auto saveSymbol = [&](const std::string& text) {
        const fs::path path = scratch.Write("mid.asy", text);
        // The library is reloaded before the signal goes out, so that the sheets reacting to it
        // find the new pins.
        ReloadSymbolsNamedLike(path, mid->Model());
        emit context.Shared<ModelServices>().SymbolSaved(path);
    };
    saveSymbol(std::string(kBlockSymbol));
    // The same pins were saved again, so the binding to the parent's net is kept.
    EXPECT_EQ(mid->HierarchicalNetName("A"), "in");
    saveSymbol(std::string(kBlockSymbol) +
               "PIN 0 64 LEFT 8\nPINATTR PinName Y\nPINATTR SpiceOrder 3\n");
    EXPECT_THAT(mid->GetSheet().portBindings, ElementsAre("A", "D[0:1]", "Y"));
    // After the rebuild port A is bound to its own name and no longer to "in", so it is treated as
    // an inner net and prefixed with X1.
    EXPECT_EQ(mid->HierarchicalNetName("A"), "X1:A");
}

TEST_F(HierarchyTest, TheWaveformWindowIsSharedAndClosesWithTheLastSheet) {
    // A plain sheet serves as the waveform window, as any document can be set.
    CDrxDoc& first = Open("", "first.asc").Doc();
    top->Results().SetWaveforms(&first);
    first.Close();
    // It was set through the top sheet, but closing it is noticed by the leaf as well.
    EXPECT_EQ(leaf->Results().Waveforms(), nullptr);

    CDrxDoc& second = Open("", "second.asc").Doc();
    top->Results().SetWaveforms(&second);
    top->Close();
    // The closed document is gone, so the pointer has to be replaced. The reopened sheet finds the
    // waveform window again, which the two blocks kept open meanwhile.
    top = OpenOrActivateSchematic(context, scratch / "top.asc");
    EXPECT_EQ(top->Results().Waveforms(), &second);
    for (CDrxDoc* sheet : {top, mid, leaf}) sheet->Close();
    // The second waveform document is never closed here; it goes with the last of the three
    // sheets.
    EXPECT_TRUE(context.Documents().All().empty());
}

}  // namespace
}  // namespace vorna
