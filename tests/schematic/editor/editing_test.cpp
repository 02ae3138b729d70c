/*
 * Drives the schematic editor with commands, clicks, keys and scripted dialogs, and compares the
 * sheet before and after. A test opens records given as text, acts on them, and then reads the
 * sheet's elements or its whole text; several end with an undo that must bring back the saved
 * text. The fixture adds a view of the connections alone, so that a changed drawing can be told
 * from a changed circuit. Answers to dialogs, file choices and questions are queued on `user`
 * before the action that asks for them, with dialogs in the order in which they open.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "schematic/editor/editing/part_attributes.h"
#include "schematic/editor/properties/net_name_dialog.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/layout/distances.h"
#include "schematic/model/netlist/netlister.h"
#include "tests/schematic/editor/support/sheet_view_test.h"
#include "text_and_parts/library/parts/part_archive.h"

namespace vorna {
namespace {

using namespace cmd::schematic;
using testing::ElementsAre;
using testing::HasSubstr;

/// R1 and R2 of kDividerRecords, with R2 moved up until its first pin is R1's second.
constexpr std::string_view kTouchingRecords = R"(WIRE 0 48 0 0
WIRE 160 0 0 0
WIRE 0 256 0 144
FLAG 0 256 0
FLAG 160 192 0
SYMBOL voltage 0 96 R0
SYMATTR InstName V1
SYMATTR Value 10
SYMBOL res 160 48 R0
SYMATTR InstName R1
SYMATTR Value 1k
SYMBOL res 160 144 R0
SYMATTR InstName R2
SYMATTR Value 3k
)";

class EditingTest : public SheetViewTest {
protected:
    /// The element lines of the netlist, which say what is connected to what. Generated net names
    /// become "net1", "net2" ... in the order of their first use, since a net that gains a wire
    /// is named anew. Empty when the sheet can not be netlisted.
    std::vector<std::string> ElementLines() const {
        // The netlister works on a copy, so reading the connections can not alter the sheet that
        // SheetText() is compared on later.
        Sheet copy = SettledCopy(GetSheet());
        const auto netlist = NetlistHierarchy(copy, scratch.Path(), Doc().Model());
        std::vector<std::string> lines;
        std::map<std::string, std::string> generatedNames;
        if (!netlist) return {};
        for (const std::string_view line : SplitLines(netlist->text)) {
            // Keeps resistors, voltage sources and capacitors by their first letter and drops the
            // rest, among them comments that begin with "*" and commands that begin with ".". A
            // part such as L1 would leave no line here.
            if (line.empty() || std::string_view("RVC").find(line[0]) == std::string::npos)
                continue;
            std::string renamed;
            for (const std::string_view word : SplitWords(line)) {
                // A generated name is taken to be four characters long, N or P and then a digit,
                // as in N001. A label such as "in" stays as it is, so a pin that moves to another
                // label still makes a difference.
                const bool generated = word.size() == 4 && (word[0] == 'N' || word[0] == 'P') &&
                                       std::isdigit(static_cast<unsigned char>(word[1]));
                if (generated && !generatedNames.contains(std::string(word))) {
                    // The size is read before the insertion, so the numbers start at 1. With an
                    // empty map "R1 N002 N001 1k" becomes "R1 net1 net2 1k", and a later N002 is
                    // net1 again. One map serves the whole netlist, or the lines would no longer
                    // show which nets they share.
                    generatedNames.emplace(word, fmt::format("net{}", generatedNames.size() + 1));
                }
                renamed += (renamed.empty() ? "" : " ") +
                           (generated ? generatedNames.at(std::string(word)) : std::string(word));
            }
            lines.push_back(renamed);
        }
        return lines;
    }
    // The names come unsorted, in the order of the sheet's instances. The tests count on new parts
    // standing at the end.
    std::vector<std::string> InstanceNames() const {
        std::vector<std::string> names;
        for (const SymbolInstance& instance : GetSheet().instances) {
            names.emplace_back(InstanceName(instance));
        }
        return names;
    }
    /// Picks up what lies under `from`, and puts it down displaced by `by`.
    void Carry(const Command& mode, Point from, Point by) {
        // The mode has to be on before the first click, which then picks up; the second click puts
        // down. Esc leaves the mode, so that the next command starts with nothing in hand.
        Execute(mode);
        ClickAt(from);
        MoveTo(from + by);
        ClickAt(from + by);
        TypeKey("Esc");
    }

    static std::vector<std::string_view> Split(std::string_view text, char separator) {
        std::vector<std::string_view> parts;
        // A missing separator gives npos, which is cut to the size of the text, so the last part
        // needs no separator after it. Empty parts are skipped: "a  b" with two spaces gives "a"
        // and "b". The parts are views into `text`, which must outlive them.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find(separator, start), text.size());
            if (end > start) parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    }
    static std::vector<std::string_view> SplitLines(std::string_view text) {
        return Split(text, '\n');
    }
    static std::vector<std::string_view> SplitWords(std::string_view text) {
        return Split(text, ' ');
    }
};

TEST_F(EditingTest, DraggingKeepsTheConnectionsAndMovingBreaksThem) {
    // In the second circuit R1 and R2 meet at (160, 96) pin on pin, with no wire between them. A
    // drag can not stretch a wire there and has to keep the connection all the same.
    for (const std::string_view records : {kDividerRecords, kTouchingRecords}) {
        Open(records, records == kDividerRecords ? "divider.asc" : "touching.asc");
        const std::vector<std::string> connected = ElementLines();
        const std::string saved = SheetText();

        Carry(kDrag, {160, 48}, {64, 0});
        EXPECT_EQ(ElementLines(), connected);
        // Without this check a drag that moved nothing would pass, since the connections would be
        // equal then too.
        EXPECT_NE(SheetText(), saved);
        Execute(cmd::kUndo);
        EXPECT_EQ(SheetText(), saved);

        Carry(kMove, {160, 48}, {64, 0});
        EXPECT_NE(ElementLines(), connected);
        // One undo has to take back the whole carry, and the next part of the test starts from the
        // restored sheet.
        Execute(cmd::kUndo);
        EXPECT_EQ(SheetText(), saved);

        // Esc while carrying puts everything back where it was.
        Execute(kDrag);
        ClickAt({160, 48});
        MoveTo({224, 112});
        TypeKey("Esc");
        EXPECT_EQ(SheetText(), saved);
        // Both earlier carries have been undone, so a step to undo here could come only from the
        // carry that Esc broke off.
        EXPECT_FALSE(Doc().CanUndo());
    }
}

TEST_F(EditingTest, WiresRunStraightAndChainOnlyFromAFreeEnd) {
    Open("FLAG 256 0 x\n");
    const auto wires = [&] {
        std::vector<std::string> ends;
        for (const Wire& wire : GetSheet().wires) {
            ends.push_back(fmt::format("{},{} {},{}", wire.p1.x, wire.p1.y, wire.p2.x, wire.p2.y));
        }
        // Sorting makes the result independent of the order in which the sheet holds its wires. It
        // compares text and not numbers, so "256,64" comes before "48,0".
        std::ranges::sort(ends);
        return ends;
    };
    Execute(kDrawWire);
    ClickAt({0, 0});
    ClickAt({48, 16});  // Nearer horizontal: the segment is made so.
    MoveTo({32, 32});   // The chain goes on from the free end; a diagonal becomes vertical.
    ClickAt({32, 32});
    // (48, 16) lies 48 across and 16 down from the start, so the wire ends at (48, 0). From there
    // (32, 32) lies 16 across and 32 down, so x stays 48 and the next end is (48, 32). The later
    // end is listed first.
    EXPECT_THAT(wires(), ElementsAre("48,0 0,0", "48,32 48,0"));

    ClickAt({48, 32}, Qt::AltModifier);  // Alt ends the chain at once.
    ClickAt({96, 96});
    ClickAt({96, 96});  // A segment without length is dropped, and ends the chain.
    ClickAt({256, 64});
    ClickAt({256, 0});  // Ending on the label stops the chain too.
    MoveTo({256, 200});
    // Had the chain run on past the label, this click would add a wire from (256, 0) to (256,
    // 200). It merely starts a new chain, which Esc drops.
    ClickAt({256, 200});
    TypeKey("Esc");
    EXPECT_THAT(wires(), ElementsAre("256,64 256,0", "48,0 0,0", "48,32 48,0"));
}

/// Points fall on the 16-unit grid, unless Ctrl is held or they are the last two of an arc.
TEST_F(EditingTest, ShapesTakeTwoPressesAndAnArcFour) {
    Open(kDividerRecords);
    // A reference and not a copy: the shapes drawn or undone later are seen through it without
    // fetching the sheet again.
    const Graphics& drawn = GetSheet();
    // Either order of the two ends will do, since a line or rectangle is the same from both.
    const auto spans = [](const GraphicShape& shape, Point a, Point b) {
        return (shape.p1 == a && shape.p2 == b) || (shape.p1 == b && shape.p2 == a);
    };

    Execute(kDrawLine);
    // Each coordinate goes to the nearest multiple of 16: (403, -5) becomes (400, 0), (477, 2)
    // becomes (480, 0) and (483, 61) becomes (480, 64).
    ClickAt({403, -5});
    ClickAt({477, 2});
    ClickAt({483, 61});  // Lines go on from where the last one ended.
    TypeKey("Esc");
    ASSERT_EQ(drawn.lines.size(), 2u);
    EXPECT_TRUE(spans(drawn.lines[0], {400, 0}, {480, 0}));
    EXPECT_TRUE(spans(drawn.lines[1], {480, 0}, {480, 64}));

    Execute(kDrawRectangle);
    ClickAt({400, 96});
    ClickAt({483, 170}, Qt::ControlModifier);
    ClickAt({600, 600});  // The mode has ended.
    ASSERT_EQ(drawn.rectangles.size(), 1u);
    EXPECT_TRUE(spans(drawn.rectangles[0], {400, 96}, {483, 170}));

    Execute(kDrawCircle);
    ClickAt({400, 200});
    RightClickAt({480, 260});  // Takes the unfinished circle away.
    // If the right click had left the first press in place, this click would complete a circle
    // from (400, 200).
    ClickAt({480, 260});
    EXPECT_TRUE(drawn.circles.empty());

    Execute(kDrawArc);
    // The check before each press shows that no arc exists until the fourth. The first two points
    // go to the grid, (398, 303) to (400, 304) and (485, 378) to (480, 384), while the last two
    // stay as they were clicked.
    for (const Point point : {Point{398, 303}, Point{485, 378}, Point{403, 301}, Point{479, 377}}) {
        EXPECT_TRUE(drawn.arcs.empty());
        ClickAt(point);
    }
    ASSERT_EQ(drawn.arcs.size(), 1u);
    const GraphicArc& arc = drawn.arcs[0];
    EXPECT_EQ(std::vector({arc.p1, arc.p2, arc.p3, arc.p4}),
              std::vector<Point>({{400, 304}, {480, 384}, {403, 301}, {479, 377}}));
    ClickAt({600, 600});
    EXPECT_EQ(drawn.arcs.size(), 1u);

    // Each shape is an undo step of its own: the arc goes and the rectangle drawn before it stays.
    Execute(cmd::kUndo);
    EXPECT_TRUE(drawn.arcs.empty());
    EXPECT_EQ(drawn.rectangles.size(), 1u);
}

TEST_F(EditingTest, DeleteTakesWhatIsClickedOrCaught) {
    Open(kDividerRecords);
    const std::size_t wires = GetSheet().wires.size();
    Execute(kDelete);
    // Nothing lies here. The click must delete nothing and must leave the mode on, because the
    // next clicks rely on it.
    ClickAt({400, 400});
    EXPECT_EQ(GetSheet().wires.size(), wires);
    ClickAt({40, 0});  // The wire from V1 to the label "in".
    EXPECT_EQ(GetSheet().wires.size(), wires - 1);
    // The rectangle begins at y = 160, below the lower end of R1 at y = 96, so it catches R2 but
    // not R1.
    DragMouse({120, 160}, {220, 272});
    EXPECT_THAT(InstanceNames(), ElementsAre("V1", "R1"));
    TypeKey("Esc");
}

TEST_F(EditingTest, MoveCarriesAnAttributeWindowAloneOnTheFinestGrid) {
    Open(kDividerRecords);
    SymbolInstance& resistor = GetSheet().instances[1];
    const Point origin = resistor.transform.origin;
    // Neither 5 nor 3 is a multiple of 16, so a move held to the coarse grid could not give this
    // result. The window's position counts from the part's origin: it goes from (24, 15) to (29,
    // 18) while the origin stays.
    Carry(kMove, {195, 63}, {5, 3});  // On the text "1k" of R1.
    EXPECT_EQ(resistor.transform.origin, origin);
    EXPECT_EQ(FindAttributeWindow(resistor, AttributeId::Value)->position, Point(29, 18));
}

TEST_F(EditingTest, ATurnedResistorHasItsNameAboveItsValue) {
    Open(kDividerRecords);
    Execute(kResistor);
    // The turn comes before the click, so it applies to the part still in hand and not to one on
    // the sheet.
    TypeKey("Ctrl+R");
    MoveTo({480, 320});
    ClickAt({480, 320});
    TypeKey("Esc");
    const SymbolInstance& turned = GetSheet().instances.back();
    ASSERT_EQ(turned.transform.orientation, Orientation::R90);
    const HitTester hits = ActiveView().Hits();
    const Box name =
        hits.AttributeWindowBox(turned, *FindInstanceAttribute(turned, AttributeId::InstName));
    const Box value =
        hits.AttributeWindowBox(turned, *FindInstanceAttribute(turned, AttributeId::Value));
    // y grows downwards, so a smaller y is higher up. The name has to end where the value begins
    // or above it, and the middle of the body has to lie between the two.
    EXPECT_LE(name.y2, value.y1);
    EXPECT_LT(name.y2, turned.bodyBounds.y1 + turned.bodyBounds.Height() / 2);
    EXPECT_GT(value.y1, turned.bodyBounds.y1 + turned.bodyBounds.Height() / 2);
}

TEST_F(EditingTest, DuplicatesTakeTheNextFreeNames) {
    Open(std::string(kDividerRecords) + "SYMBOL res 320 48 R0\nSYMATTR InstName R3\n");
    Execute(kDuplicate);
    // R3 at x = 320 is outside the rectangle, which ends at x = 220, so two parts are copied. R1
    // to R3 are taken, and the copies become R4 and R5.
    DragMouse({120, -16}, {220, 272});
    MoveTo({480, 48});
    ClickAt({480, 48});
    EXPECT_THAT(InstanceNames(), ElementsAre("V1", "R1", "R2", "R3", "R4", "R5"));
}

TEST_F(EditingTest, PasteMovesASelectionIntoAnotherSchematicAndLeavesBusTapsBehind) {
    CDrxView& source = Open(std::string(kDividerRecords) + "BUSTAP 320 208 336 208\n", "a.asc");
    CDrxView& target = Open("SYMBOL res 480 48 R0\nSYMATTR InstName R1\n", "b.asc");
    // Nothing has been selected in either sheet yet, so there is nothing to paste.
    EXPECT_FALSE(State(cmd::kPaste).enabled);

    // State, Execute, SheetText and GetSheet work on the active view, so the test has to switch
    // views before it looks at the other sheet.
    source.Activate();
    const std::string saved = SheetText();
    Execute(kMove);
    DragMouse({120, -16}, {360, 272});  // R1, R2 and the bus tap, which are then carried.
    target.Activate();
    ASSERT_TRUE(State(cmd::kPaste).enabled);
    // The target already has an R1, so the two pasted parts become R2 and R3. The paste is made
    // while the source is still carrying them, which is what turns a copy into a move.
    Execute(cmd::kPaste);
    MoveTo({160, 400});
    ClickAt({160, 400});
    EXPECT_THAT(InstanceNames(), ElementsAre("R1", "R2", "R3"));
    EXPECT_TRUE(GetSheet().busTaps.empty());

    source.Activate();
    EXPECT_THAT(InstanceNames(), ElementsAre("V1"));
    EXPECT_EQ(GetSheet().busTaps.size(), 1U);
    // The undo in the source brings back both parts under their old names, though the target has
    // its own copies by now.
    Execute(cmd::kUndo);
    EXPECT_EQ(SheetText(), saved);
}

TEST_F(EditingTest, ABusTapTurnsByKeyThoughTheMenuOffersNoTurning) {
    Open("");
    const auto placeTap = [&](const QStringList& keys) {
        Execute(kPlaceBusTap);
        EXPECT_FALSE(State(kRotate).enabled);
        for (const QString& key : keys) TypeKey(key);
        MoveTo({0, 0});
        ClickAt({0, 0});
        TypeKey("Esc");
        // The taps pile up at (0, 0), so the newest is told by its place at the end of the list
        // and not by its position.
        const BusTap& tap = GetSheet().busTaps.back();
        return tap.p2 - tap.p1;
    };
    EXPECT_EQ(placeTap({"Ctrl+R"}), Point(0, -16));
    // Each command starts with an unturned tap, which points to (16, 0). If the turn from the call
    // before were kept, this would be the third and give (0, 16).
    EXPECT_EQ(placeTap({"Ctrl+R", "Ctrl+R"}), Point(-16, 0));
    EXPECT_EQ(placeTap({"Ctrl+R", "Ctrl+R", "Ctrl+R", "Ctrl+R"}), Point(16, 0));
    EXPECT_EQ(placeTap({"Ctrl+E"}), Point(-16, 0));
}

TEST_F(EditingTest, TheNetNameDialogRefusesWhatANetlistCannotCarry) {
    const auto typed = [&](const char* name) {
        // The answer must be queued first, because RunNetNameDialog() does not return until the
        // dialog is closed.
        user.WillAcceptDialog(
            [name](QDialog& dialog) { dialog.findChild<QLineEdit*>()->setText(name); });
        return RunNetNameDialog({});
    };
    // Spaces around the name are cut off, and ground is known whatever the case of its letters;
    // its net is "0".
    EXPECT_EQ(typed(" Gnd ").value().name, "0");
    EXPECT_EQ(typed("N001").value().name, "N001");

    const struct {
        const char* name;
        const char* refusal;
    } refused[] = {
        {"N12[3]", "\"N12[3]\" is a reserved name."},
        {"NC_5", "\"NC_5\" is a reserved name."},
        {"out#branch", "A net name can not end in \"#branch\""},
        {"a b",
         "Invalid character found in net name.  The space character is not allowed.\n   Please "
         "rename."},
        {"a:b", "Invalid character found in net name: \":\"\n   Please rename."},
    };
    for (const auto& test : refused) {
        SCOPED_TRACE(test.name);
        // Messages add up over the calls. Clearing them lets ElementsAre show that a refusal gives
        // exactly one message.
        user.messages.clear();
        EXPECT_FALSE(typed(test.name));
        EXPECT_THAT(user.MessageTexts(), ElementsAre(test.refusal));
    }

    user.messages.clear();
    // A bus is accepted only after a question, so the answer must be waiting. The range 0 to 7
    // includes both ends, which makes 8 conductors.
    user.WillAnswer(Answer::Yes);
    EXPECT_EQ(typed("d[0:7]").value().name, "d[0:7]");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages[0].text, HasSubstr("a BUS with 8 conductors"));
    EXPECT_THAT(user.messages[0].text, HasSubstr("d[6], and d[7]"));
}

TEST_F(EditingTest, NothingIsLostOnTheWay) {
    Open("SYMBOL cap 160 208 R0\nSYMATTR InstName C1\nSYMATTR SpiceLine Rser=1 ic=2\n");
    SymbolInstance& capacitor = GetSheet().instances.front();
    PartFields fields = ReadPartAttributes(capacitor, PartKind::Capacitor);
    EXPECT_EQ(fields.seriesResistance, "1");
    // Only the type is changed between reading and writing. Rser and ic must come through the
    // round trip, and the type then decides the symbol, from "cap" to "polcap".
    fields.type = "Tantalum";
    WritePartAttributes(capacitor, PartKind::Capacitor, fields);
    ChooseCapacitorSymbol(capacitor, fields.type, Doc().Model());
    EXPECT_EQ(capacitor.symbolName, "polcap");
    const std::string settings(InstanceAttributeText(capacitor, AttributeId::SpiceLine));
    EXPECT_THAT(settings, HasSubstr("Rser=1"));
    EXPECT_THAT(settings, HasSubstr("ic=2"));
    EXPECT_THAT(settings, HasSubstr("type=\"Tantalum\""));

    // A netlist that the user wrote is no run's to delete.
    scratch.Write("x.net", "* mine\n");
    // x.asc has the same stem as x.net, so the two belong together by name. Nothing is run here
    // before the sheet is closed.
    Open(kDividerRecords, "x.asc");
    EXPECT_TRUE(Doc().Close());
    EXPECT_EQ(scratch.Read("x.net"), "* mine\n");
}

TEST_F(EditingTest, APickedTantalumPartMakesACapacitorPolarAndKeepsItsOtherSettings) {
    Open(
        "SYMBOL cap 160 208 R0\nSYMATTR InstName C1\nSYMATTR Value 10u\n"
        "SYMATTR SpiceLine Rser=1 ic=2\n");
    const PartRecord tantalum = {.manufacturer = "Acme",
                                 .partNumber = "T10",
                                 .type = "Tantalum",
                                 .value = 10e-6f,
                                 .voltageRating = 16};
    // The library has to be on disk before the right click, during which the scripted file choice
    // names it.
    SavePartLibrary(PartKind::Capacitor, std::vector{tantalum}, scratch / "parts.cap");
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Capacitor - C1");
        EXPECT_EQ(Control<QLineEdit>(dialog, "Equiv. Series Resistance[Ω]").text(), "1");
        Click(dialog, "Select Capacitor");
    });
    user.WillChooseFiles({scratch / "parts.cap"});
    user.WillAcceptDialog();
    RightClickAt({160, 208});

    const SymbolInstance& capacitor = GetSheet().instances.front();
    EXPECT_EQ(capacitor.symbolName, "polcap");
    // The library's 10e-6 is written with the micro sign as the single Latin-1 byte B5, and not
    // with the "u" that the sheet had.
    EXPECT_EQ(InstanceAttributeText(capacitor, AttributeId::Value), "10\xB5");
    // The record replaces what it covers: V=16 is its voltage rating, and Rser goes from 1 to 0,
    // as the record gives no series resistance. It has nothing to say on ic, so ic=2 stays.
    const std::string settings(InstanceAttributeText(capacitor, AttributeId::SpiceLine));
    EXPECT_THAT(settings, HasSubstr("V=16"));
    EXPECT_THAT(settings, HasSubstr("Rser=0"));
    EXPECT_THAT(settings, HasSubstr("ic=2"));
    EXPECT_THAT(settings, HasSubstr("type=\"Tantalum\""));

    // Cancel changes nothing.
    user.WillUseDialog([](QDialog&) {});
    RightClickAt({160, 208});
    EXPECT_EQ(InstanceAttributeText(capacitor, AttributeId::SpiceLine), settings);
}

TEST_F(EditingTest, ARightClickOpensTheDialogOfTheDeviceLetter) {
    // Ctrl leads to the general attribute editor even for a resistor, which has a dialog of its
    // own. The "e" part ends there without Ctrl.
    const struct {
        const char* symbol;
        const char* name;
        const char* title;
        Qt::KeyboardModifiers modifiers = {};
    } cases[] = {
        {"res", "R1", "Resistor - R1"},
        {"res", "R2", "Component Attribute Editor", Qt::ControlModifier},
        {"cap", "C1", "Capacitor - C1"},
        {"ind", "L1", "Inductor - L1"},
        {"ferritebead", "L2", "Ferrite Bead - L2"},
        {"diode", "D1", "Diode - D1"},
        {"njf", "J1", "Dialog - J1"},
        {"npn", "Q1", "Bipolar Transistor - Q1"},
        {"nmos", "M1", "MOSFET - M1"},
        {"nmos4", "M2", "Monolithic MOSFET - M2"},
        {"voltage", "V1", "Voltage Source - V1"},
        {"current", "I1", "Current Source - I1"},
        {"e", "E1", "Component Attribute Editor"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        Open(fmt::format("SYMBOL {} 0 0 R0\nSYMATTR InstName {}\n", test.symbol, test.name),
             fmt::format("{}.asc", test.name));
        std::string title;
        // The handler reads the title and does not accept the dialog, so the check below can
        // demand that there is nothing to undo.
        user.WillUseDialog(
            [&title](QDialog& dialog) { title = dialog.windowTitle().toStdString(); });
        RightClickAt(Midpoint(GetSheet().instances.front().bodyBounds), test.modifiers);
        EXPECT_THAT(title, testing::EndsWith(test.title));  // Sources have two forms.
        EXPECT_FALSE(Doc().CanUndo());
    }

    // A block with a schematic of its own gets the block's dialog, also in a project mode, in
    // which every other part gets the attribute editor, and a subcircuit no list of models.
    scratch.Write("blk.asy", "Version 4\nSymbolType BLOCK\nRECTANGLE Normal -32 -16 32 16\n");
    // This file gives the block its own schematic. It must exist, as must the symbols, before the
    // sheet that uses them is opened.
    scratch.Write("blk.asc", "Version 4\nSHEET 1 880 680\n");
    scratch.Write("amp.asy",
                  "Version 4\nSymbolType CELL\nRECTANGLE Normal -32 -16 32 16\nPIN -32 0 LEFT 8\n"
                  "PINATTR PinName A\nPINATTR SpiceOrder 1\nSYMATTR Prefix X\n"
                  "SYMATTR SpiceModel amp\nSYMATTR ModelFile amp.sub\n");
    // The name amp2 occurs in this file alone and not in the symbol, so a list that holds it must
    // have been filled from here.
    scratch.Write("amp.sub", ".subckt amp 1\nR1 1 0 1\n.ends\n.subckt amp2 1\nR1 1 0 2\n.ends\n");
    for (const ProjectMode mode : {ProjectMode::None, ProjectMode::Drx}) {
        SCOPED_TRACE(static_cast<int>(mode));
        settings.modes.project = mode;
        Open(
            "SYMBOL blk 0 0 R0\nSYMATTR InstName X1\nSYMBOL res 160 0 R0\nSYMATTR InstName R1\n"
            "SYMBOL amp 320 0 R0\nSYMATTR InstName U1\n",
            fmt::format("top{}.asc", static_cast<int>(mode)));
        std::vector<std::string> titles;
        // Gathers over the lists in the dialogs of all three parts, so one list with amp2 is
        // enough to set it.
        bool modelsOffered = false;
        for (const SymbolInstance& instance : GetSheet().instances) {
            user.WillUseDialog([&](QDialog& dialog) {
                titles.push_back(dialog.windowTitle().toStdString());
                for (const QComboBox* list : dialog.findChildren<QComboBox*>()) {
                    modelsOffered |= list->findText("amp2") >= 0;
                }
            });
            RightClickAt(Midpoint(instance.bodyBounds));
        }
        const bool project = mode != ProjectMode::None;
        EXPECT_THAT(titles, ElementsAre("Navigate/Edit Schematic Block",
                                        project ? "Component Attribute Editor" : "Resistor - R1",
                                        "Component Attribute Editor"));
        EXPECT_EQ(modelsOffered, !project);
    }
    // The settings outlast the loop, and its last round leaves a project mode on.
    settings.modes.project = ProjectMode::None;

    // No dialog is queued, since the part must answer with a message instead. As the messages are
    // not cleared, this also shows that the sheets before gave none.
    Open("SYMBOL res 0 0 R0\nSYMATTR InstName R9\nSYMATTR DefSubstrate noedit\n", "fixed.asc");
    RightClickAt(Midpoint(GetSheet().instances.front().bodyBounds));
    EXPECT_THAT(user.MessageTexts(), ElementsAre(testing::EndsWith("can not be edited.")));
}

TEST_F(EditingTest, OkWithoutAChangeKeepsTheSheetText) {
    Open(std::string(kDividerRecords) + "SYMBOL cap 320 208 R0\nSYMATTR InstName C1\n");
    const std::string saved = SheetText();
    // The resistor, its value's text, the source and a capacitor that has no settings yet.
    for (const Point point : {Point{160, 48}, Point{195, 63}, Point{0, 96}, Point{320, 208}}) {
        SCOPED_TRACE(fmt::format("{},{}", point.x, point.y));
        user.WillAcceptDialog();
        RightClickAt(point);
        // The whole text is compared, so OK may not even add an empty settings line to the
        // capacitor that has none.
        EXPECT_EQ(SheetText(), saved);
    }

    user.WillAcceptDialog([](QDialog& dialog) {
        auto& resistance = Control<QLineEdit>(dialog, "Resistance[Ω]");
        // Selecting first makes the typed keys replace the old value and not add to it. Typed keys
        // also raise QLineEdit's textEdited signal, which setText() does not.
        resistance.selectAll();
        QTest::keyClicks(&resistance, "2k");
    });
    RightClickAt({160, 48});
    EXPECT_EQ(InstanceAttributeText(GetSheet().instances[1], AttributeId::Value), "2k");
    EXPECT_TRUE(Doc().IsModified());
    Execute(cmd::kUndo);
    EXPECT_EQ(SheetText(), saved);
}

TEST_F(EditingTest, ADiodePickedFromStockTakesTheSymbolOfItsType) {
    Open(
        "SYMBOL diode 160 208 R0\nSYMATTR InstName D1\nSYMATTR Value SIGNAL_75V\n"
        "SYMBOL nmos4 400 208 R0\nSYMATTR InstName M1\nSYMATTR Value nch\n"
        "SYMATTR Value2 l=1u w=2u ic=1,2,3\n");
    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "Pick New Diode"); });
    user.WillUseDialog([](QDialog& selection) {
        auto& list = *selection.findChild<QTreeWidget*>();
        // The match is exact, so the blank that the list puts before the name has to be given. The
        // value stored in the diode has no blank.
        const auto found = list.findItems(" SCHOTTKY_30V", Qt::MatchExactly);
        // Inside a lambda ASSERT_EQ returns from the lambda alone, so the test itself goes on
        // after a failure here.
        ASSERT_EQ(found.size(), 1);
        list.setCurrentItem(found.front());
        Click(selection, "OK");
    });
    RightClickAt({160, 208});
    const SymbolInstance& diode = GetSheet().instances.front();
    EXPECT_EQ(InstanceAttributeText(diode, AttributeId::Value), "SCHOTTKY_30V");
    EXPECT_EQ(diode.symbolName, "schottky");

    // A four-pin MOSFET keeps the settings that have no field of their own.
    Open(
        "SYMBOL nmos4 160 208 R0\nSYMATTR InstName M1\nSYMATTR Value nch\n"
        "SYMATTR Value2 l=1u w=2u ic=1,2,3\n",
        "mosfet.asc");
    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Monolithic MOSFET - M1");
        auto& width = Control<QLineEdit>(dialog, "Width(W)");
        width.selectAll();
        QTest::keyClicks(&width, "3u");
    });
    RightClickAt({128, 208});
    const SymbolInstance& mosfet = GetSheet().instances.front();
    EXPECT_EQ(InstanceAttributeText(mosfet, AttributeId::Value), "nch");
    // The new width takes the place of the old one between its neighbours, and ic=1,2,3 is kept
    // whole with its commas.
    EXPECT_EQ(InstanceAttributeText(mosfet, AttributeId::Value2), "l=1u w=3u ic=1,2,3");
}

}  // namespace
}  // namespace vorna
