/*
 * Checks how schematic and symbol texts are read, written and complained about. Most tests parse a
 * short text and look at the result, at the messages collected in host.shown, or at the text
 * written back. Questions to the user take their replies from host.answers, and with none left the
 * reply is a refusal, so a test sets them before the call that asks. The round trips compare
 * complete strings, line ends included.
 */
#include <fmt/format.h>

#include "base/library_cipher.h"
#include "base/path.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/files/schematic_files.h"
#include "schematic/model/files/symbol_text.h"
#include "tests/schematic/support/model_fixture.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using SchematicFiles = ModelTest;
using SymbolFiles = ModelTest;

TEST_F(SchematicFiles, TheNormalizedDividerSurvivesASecondSaveUnchanged) {
    // Normalizing may change the text once. After that, reading and writing must reproduce it
    // exactly, or a file would change at each save.
    const std::string saved = WriteSchematicText(ReadNormalized(kDividerSchematic), context);
    EXPECT_THAT(saved, StartsWith("Version 4\r\nSHEET 1 880 680\r\nWIRE 64 0 0 0\r\n"));
    EXPECT_THAT(saved, HasSubstr("FLAG 96 96 0\r\n"));
    // The next symbol follows directly on the name, so nothing else is written for R1 after it.
    EXPECT_THAT(saved, HasSubstr("SYMATTR InstName R1\r\nSYMBOL"));
    EXPECT_EQ(Read(saved).wires.size(), 9u);
    EXPECT_EQ(WriteSchematicText(ReadNormalized(saved), context), saved);
}

/// One line of every kind, as the writer puts them; "Misc/my part" must be in the library.
constexpr std::string_view kEveryKindOfLine = R"(Version 4
SHEET 1 880 680
WIRE 0 0 16 0
FLAG 0 0 GND
IOPIN 0 0 BiDir
BUSTAP 16 0 16 16
SYMBOL Misc\\my\ part 32 48 M270
WINDOW 3 8 40 Invisible 0
WINDOW 8 1 2 VTop 0
SYMATTR Value ""
SYMATTR Width 2 u
TEXT 8 16 VRight 0 !.lib a\\new.lib\n\n.op
TEXT 8 32 Invisible 0 ;.tran 1
LINE Normal 1 2 3 4
RECTANGLE Normal 1 2 3 4 2
CIRCLE Normal 1 2 3 4
ARC Normal 1 2 3 4 5 6 7 8 4
)";

TEST_F(SchematicFiles, EveryKindOfLineIsWrittenAsItWasRead) {
    // The instance is compared with this symbol when it is written. Its empty Value differs from
    // the "1k" here and its hidden window from the visible one, so both lines must be kept.
    AddSymbol("Misc/my part", "WINDOW 0 8 8 Left 0\nWINDOW 3 8 40 Left 0\nSYMATTR Value 1k");
    // The writer ends its lines with CR LF, which the literal above does not have.
    const std::string text = WithCrLf(kEveryKindOfLine);
    const Sheet sheet = Read(text);
    // Backslashes are undone from left to right: the pair in "a\\new.lib" becomes one backslash
    // and its "n" stays a letter, while a single backslash before "n" is a line break.
    EXPECT_EQ(sheet.texts[0].text, ".lib a\\new.lib\r\n\r\n.op");
    EXPECT_TRUE(IsInstanceAttributeVisible(sheet.instances[0], AttributeId::Width));
    EXPECT_EQ(WriteSchematicText(sheet, context), text);
    EXPECT_THAT(host.shown, IsEmpty());
}

TEST_F(SchematicFiles, AFileCutAnywhereReadsAndThenSavesUnchanged) {
    AddSymbol("Misc/my part", "WINDOW 0 8 8 Left 0\nWINDOW 3 8 40 Left 0\nSYMATTR Value 1k");
    const std::string text = WithCrLf(kEveryKindOfLine);
    for (std::size_t length = 0; length <= text.size(); ++length) {
        // The replies are set anew for each length, since those used up by one cut would be
        // missing at the next.
        host.answers.assign(3, true);  // Ignore whatever a cut line looks like.
        const std::optional<Sheet> sheet = ReadSchematicText(text.substr(0, length), {}, context);
        ASSERT_TRUE(sheet) << length;
        const std::string saved = WriteSchematicText(*sheet, context);
        // The cut text itself need not come back unchanged, for a broken line is lost in the first
        // save. What that save wrote must then stay as it is.
        EXPECT_EQ(WriteSchematicText(Read(saved), context), saved) << length;
    }
}

TEST_F(SchematicFiles, UnmarkedTextsAreClassifiedAndSnapped) {
    const Sheet sheet = Read(
        "TEXT 13 20 Left 0 .tran 1\nTEXT -12 4 Left 0 Keep out\nTEXT 0 0 Left 0 K1 L1 L2 1\n"
        "TEXT 0 0 Left 0 !");
    // A leading dot or the form of a coupling such as "K1 L1 L2 1" makes a directive, and other
    // words a comment. Four lines give three texts, because a "!" with nothing after it adds none.
    ASSERT_THAT(sheet.texts, ElementsAre(Field(&SchematicText::isDirective, true),
                                         Field(&SchematicText::isDirective, false),
                                         Field(&SchematicText::isDirective, true)));
    // Positions go to the nearest multiple of 8, and halves go away from zero: 20 / 8 = 2.5 gives
    // 24, and -12 / 8 = -1.5 gives -16.
    EXPECT_EQ(sheet.texts[0].position, (Point{16, 24}));
    EXPECT_EQ(sheet.texts[1].position, (Point{-16, 8}));
}

TEST_F(SchematicFiles, Version3IsScaledByFour) {
    const Sheet sheet = Read("Version 3\nWIRE 1 2 3 4\nSYMBOL tr 5 6 R0\nTEXT 8 8 Top 0 ;a");
    EXPECT_EQ(sheet.wires[0].p2, (Point{12, 16}));
    EXPECT_EQ(sheet.instances[0].transform.origin, (Point{20, 24}));
    // Scaling takes the point to (32, 32). Top is then replaced by Left, and y moves down by 24 to
    // 56.
    EXPECT_EQ(sheet.texts[0].position, (Point{32, 56}));
    EXPECT_EQ(sheet.texts[0].justification, Justification::Left);
}

TEST_F(SchematicFiles, MalformedLinesAreDroppedWithWhatBelongsToThem) {
    const Sheet sheet = Read(
        "SYMBOL tr 0 0 R0\nSYMBOL tr 0 0\nSYMATTR Value 5\nWIRE 1 2 3\nWIRE 0 0 0 2147483647\n"
        "FLAG 0 0 \nIOPIN 0 0 In");
    ASSERT_EQ(sheet.instances.size(), 1u);
    // The "SYMATTR Value 5" belongs to the symbol line that was dropped. Were it applied to the
    // instance before, the value would be 5 and not the default of "tr".
    EXPECT_EQ(InstanceAttributeText(sheet.instances[0], AttributeId::Value), "1k");
    EXPECT_THAT(sheet.wires, IsEmpty());
    // Two bad wires give one message, and the symbol fault, though first in the text, comes third:
    // faults are reported by kind and not line by line.
    EXPECT_THAT(host.shown, ElementsAre("Problem in schematic: Wire syntax",
                                        "Problem in schematic: Net Name syntax",
                                        "Problem in schematic: Symbol syntax",
                                        "Trouble finding flags associated with iopins!"));
}

TEST_F(SchematicFiles, AbortFailsTheOpenAndIgnoreGoesOn) {
    const fs::path file = design.Write("a.asc", "BOGUS 1\nWIRE 0 0 1 1");
    // No answer is set yet, so the question about the unknown line is refused and the open fails.
    EXPECT_FALSE(OpenSchematic({}, file, context).sheet);
    EXPECT_THAT(host.shown, ElementsAre("Unknown schematic syntax: BOGUS 1"));
    host.answers = {true};
    EXPECT_EQ(OpenSchematic({}, file, context).sheet->wires.size(), 1u);
}

TEST_F(SchematicFiles, AMissingFileIsRetriedUntilTheUserCancels) {
    // The single yes allows one more try. The second question finds no answer and cancels, hence
    // two messages.
    host.answers = {true};
    EXPECT_TRUE(OpenSchematic({}, design / "none.asc", context).cancelled);
    EXPECT_EQ(host.shown.size(), 2u);
}

TEST_F(SchematicFiles, ASaveThatIsRefusedOrFailsLeavesTheOldFile) {
    const fs::path file = design.Write("a.asc", "old");
    const Sheet sheet = Read("SYMBOL lost 0 0 R0\nSYMBOL LOST 0 0 R0");
    // The two spellings count as one symbol, listed as first written.
    EXPECT_THAT(host.shown, ElementsAre("Couldn't find symbol(s):\n   lost "));
    EXPECT_EQ(SaveSchematic(sheet, file, context), SchematicSaveResult::Cancelled);

    fs::permissions(file, fs::perms::owner_read);
    // An empty sheet has no missing symbols to ask about, so this save gets as far as the
    // protected file.
    EXPECT_EQ(SaveSchematic(Sheet{}, file, context), SchematicSaveResult::Failed);
    EXPECT_THAT(host.shown.back(), EndsWith("The file is write protected."));
    EXPECT_EQ(design.Read("a.asc"), "old");

    host.answers = {true};
    EXPECT_EQ(SaveSchematic(sheet, design / "b.asc", context), SchematicSaveResult::Saved);
    // Agreeing to save drops the instances whose symbol was not found.
    EXPECT_THAT(design.Read("b.asc"), Not(HasSubstr("SYMBOL")));
}

TEST_F(SchematicFiles, ADemoDescriptionIsMarkedAsModifiedOnce) {
    // Both spellings of the key end up as "desc=". The third text already has its mark and must
    // not get a second.
    for (const char* description :
         {"desc = A boost", "description=A boost", "desc=(mod.)A boost"}) {
        const Sheet sheet = Read(fmt::format("TEXT 0 0 Left 0 !#device=U1 {}", description));
        EXPECT_THAT(WriteSchematicText(sheet, context, Descriptions::MarkModified),
                    EndsWith("!#device=U1 desc=(mod.)A boost\r\n"));
    }
}

TEST_F(SchematicFiles, BinarySchematicsGoThroughTheConverter) {
    const fs::path file = design.Write("old.SCH", "0 0 16 0");
    // The content has no "*version" line, so it needs the converter, and none is set so far.
    EXPECT_FALSE(LoadSchematic({}, file, context).sheet);
    EXPECT_THAT(host.shown, ElementsAre(StartsWith("Drx Installation Problem")));

    // A small script plays the converter. It gets the schematic as its first argument and leaves
    // its result as drx_tmp.asc in its working directory, where the loader picks it up.
    project.morloutTool =
        design.Write("tool", "#!/bin/sh\nread ends < \"$1\"\necho WIRE $ends > drx_tmp.asc\n");
    // Without the execute permission the script could not be started.
    fs::permissions(project.morloutTool, fs::perms::owner_all);
    const OpenedSchematic opened = LoadSchematic({}, file, context);
    ASSERT_TRUE(opened.sheet);
    EXPECT_THAT(opened.sheet->wires, ElementsAre(Field(&Wire::p2, Point{16, 0})));

    // The older editor's own text form: "s" lines of "@conn" are wires in its units.
    design.Write("tool",
                 "#!/bin/sh\nprintf '*version 1.0 0\\n@conn\\ns %s\\n' \"$(cat \"$1\")\""
                 " > drx_tmp.asc\n");
    const OpenedSchematic text = LoadSchematic({}, file, context);
    ASSERT_TRUE(text.sheet);
    // The sheet keeps the path of the schematic that was opened, not that of the temporary file.
    EXPECT_EQ(text.sheet->path, file);
    EXPECT_THAT(text.sheet->wires, ElementsAre(Field(&Wire::p2, Point{16, 0})));
}

TEST_F(SymbolFiles, EveryKindOfLineIsWrittenAsItWasRead) {
    const std::string text = WithCrLf(R"(Version 4
SymbolType COMPONENT
LINE Normal 1 2 3 4 1
ARC Normal 1 2 3 4 5 6 7 8
TEXT 3 5 VCenter 0 a  text
WINDOW 0 8 8 Left 0
WINDOW 5 8 40 Top 0
SYMATTR QArea 2
SYMATTR ModelFile a b.lib
PIN 0 0 VLEFT 8
PINATTR PinName in put
PINATTR SpiceOrder 1
PIN 0 64 NONE 0
PINATTR SpiceOrder 3
)");
    // Blanks within values must survive, even the double one in "a  text", and so must the gap
    // between the pin orders 1 and 3.
    EXPECT_EQ(WriteSymbolText(ReadSymbolText(text, "s.asy", context)), text);
    EXPECT_THAT(host.shown, IsEmpty());
}

TEST_F(SymbolFiles, PinsWithoutOrderAreSortedByTheirNames) {
    // The prefix chooses the expected order, and pin names match in either case but keep their
    // spelling, as "g" does. A prefix without such an order, like R, leaves the pins as given.
    const std::string_view cases[][3] = {
        {"D", "- +", "+ -"},     {"E", "N P - +", "+ - P N"},         {"mn", "B S g D", "D g S B"},
        {"Q", "E C B", "C B E"}, {"T", "R2 I2 R1 I1", "I1 R1 I2 R2"}, {"R", "b a", "b a"},
    };
    for (const auto& [prefix, given, expected] : cases) {
        std::string text = fmt::format("SYMATTR Prefix {}\n", prefix);
        for (const std::string_view name : SplitWords(given)) {
            text += fmt::format("PIN 0 0 NONE 0\nPINATTR PinName {}\n", name);
        }
        std::vector<std::string> names;
        // The loop keeps the returned symbol alive because pins is a direct member of it. Reached
        // through a function returning a reference, the pins could be gone before the first pass.
        for (const SymbolPin& pin : ReadSymbolText(text, "", context).pins)
            names.push_back(pin.name);
        EXPECT_EQ(Join(names, " "), expected);
    }
    EXPECT_THAT(host.shown, IsEmpty());
}

TEST_F(SymbolFiles, FaultsAreReportedAndReadingGoesOn) {
    const std::string pin = "PIN 0 0 NONE 0\nPINATTR SpiceOrder 2\n";
    // Attributes after a malformed pin are skipped silently, so the second case gives one message,
    // while the same "PINATTR Odd 1" after a good pin is reported. Pins with and without an order
    // cannot be mixed, and lines starting with "*" or "#" are notes.
    const std::pair<std::string, std::string> cases[] = {
        {"LINE Normal 1 2 3", "Line syntax problem: s"},
        {pin + "PIN 0 0\nPINATTR SpiceOrder 0\n" + "PINATTR Odd 1", "Pin syntax problem: s"},
        {pin + "PINATTR Odd 1", "Unknown Pin Attribute: PINATTR Odd 1"},
        {pin + pin, "Symbol \"s\" incorrectly defined.\n  Duplicate pin number: 2"},
        {pin + "PIN 0 0 NONE 0", "Symbol \"s\" incorrectly defined.\n  Pin order problem"},
        {"SYMATTR Odd 1\nSYMATTR Odd ( )", "Unknown Symbol Attribute: Odd"},
        {"* note\n# note\nODD", "Unknown symbol syntax: \"ODD\""},
    };
    for (const auto& [text, message] : cases) {
        // The match below is against the whole list, so messages of the case before must go.
        host.shown.clear();
        ReadSymbolText(text, "s", context);
        EXPECT_THAT(host.shown, ElementsAre(message));
    }
}

TEST_F(SymbolFiles, UnlabelledPinsLieOnAnEdgeOfTheScaledDrawing) {
    const SymbolDef symbol = ReadSymbolText(
        "Version 3\nRECTANGLE Normal 0 0 8 8\nPIN 0 8 NONE 0\nPIN 8 4 NONE 0\nPIN 0 4 LEFT 2", "",
        context);
    // The rectangle scales to 32 by 32. The first pin lands on its corner at (0, 32), where Bottom
    // wins over Left, and the second on the right edge at (32, 16). The label offset is scaled
    // too: 2 * 4 = 8.
    EXPECT_THAT(symbol.pins, ElementsAre(Field(&SymbolPin::side, Justification::Bottom),
                                         Field(&SymbolPin::side, Justification::Right),
                                         Field(&SymbolPin::labelOffset, 8)));
}

TEST_F(SymbolFiles, AnUnreadableSymbolCountsAsMissing) {
    // The pin line in here is valid, but an enciphered symbol is still treated as not found. It
    // shares one message with the malformed binary file, in the order of the instances.
    AddSymbol("secret", EncipherLibraryText("PIN 0 0 NONE 0", settings.libraryCipherKey));
    design.Write("broken.sym", "x");
    Read("SYMBOL secret 0 0 R0\nSYMBOL broken 0 0 R0");
    EXPECT_THAT(host.shown, ElementsAre("Couldn't find symbol(s):\n   secret \n   broken "));
}

}  // namespace
}  // namespace vorna
