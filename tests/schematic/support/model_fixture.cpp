/*
 * Gives model tests a throwaway installation with three small symbols, so that schematic text can
 * be read without the real library. The directories come first, since the paths and the symbol
 * table are made from them, and the symbols are written after that. Whatever the model tells or
 * asks the user ends up as strings that a test can compare, and questions are answered from a
 * queue that the test fills beforehand.
 */
#include "tests/schematic/support/model_fixture.h"

#include "base/path.h"
#include "schematic/model/files/schematic_text.h"
#include "schematic/model/nets/normalize.h"

namespace vorna {
namespace {

// The plus pin is the one at (0, 0), so the nets "in 0" put "in" on plus and ground on minus.
constexpr std::string_view kSourceSymbol = R"(Version 4
SymbolType CELL
CIRCLE Normal -16 16 16 48
SYMATTR Prefix V
PIN 0 64 NONE 0
PINATTR PinName -
PIN 0 0 NONE 0
PINATTR PinName +
)";

constexpr std::string_view kResistorSymbol = R"(Version 4
SymbolType CELL
RECTANGLE Normal -8 8 8 56
SYMATTR Prefix R
SYMATTR Value 1k
PIN 0 0 NONE 0
PINATTR SpiceOrder 1
PIN 0 64 NONE 0
PINATTR SpiceOrder 2
)";

// Runs while the members of ModelTest are being initialised. The folders must exist before At is
// called, because it falls back to a parent directory for a folder it does not find.
InstallationPaths CreateInstallation(const fs::path& directory) {
    for (const char* folder : {"lib/cmp", "lib/sub", "lib/sym"}) {
        fs::create_directories(directory / folder);
    }
    return InstallationPaths::At(directory);
}

}  // namespace

// R1 and R2 share the origin 128 0 and point in opposite directions, so their first pins meet
// there without a wire. C1 is the resistor symbol again, with its prefix replaced.
const std::string_view kDividerSchematic = R"(Version 4
SHEET 1 880 680
WIRE 192 0 352 0
WIRE 256 0 256 32
WIRE 352 0 352 32
WIRE 0 0 64 0
WIRE 0 0 0 32
WIRE 0 96 352 96
FLAG 96 96 gnd
SYMBOL tv 0 32 R0
SYMATTR InstName V1
SYMATTR Value 10
SYMBOL tr 128 0 R90
SYMATTR InstName R1
SYMBOL tr 128 0 R270
SYMATTR InstName R2
SYMBOL tr 256 32 R0
SYMATTR InstName load
SYMATTR Value 3k
SYMBOL tr 352 96 M180
SYMATTR InstName C1
SYMATTR Prefix C
SYMATTR Value 1u
TEXT 0 160 Left 0 ;two\nlines
TEXT 0 224 Left 0 !.op\n.tran 10m\n.ac dec 10 1 1k
)";

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print.
void PrintTo(Point point, std::ostream* stream) {
    *stream << '(' << point.x << ", " << point.y << ')';
}

void PrintTo(const Box& box, std::ostream* stream) {
    PrintTo(Point{box.x1, box.y1}, stream);
    // The separator is written while the argument is evaluated, hence ahead of the second point:
    // "(0, 0) to (16, 48)".
    PrintTo(Point{box.x2, box.y2}, &(*stream << " to "));
}

void RecordingHost::Show(const ModelMessage& message) {
    shown.push_back(message.title.empty() ? message.text : message.title + ": " + message.text);
}

bool RecordingHost::Ask(const ModelQuestion& question) {
    // The question is recorded before the queue is looked at, so one that nobody expected still
    // shows up in the list.
    ShowError(question.title, question.text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

// Relies on the order of declaration: installation stands before paths, and paths before symbols.
ModelTest::ModelTest()
    : paths(CreateInstallation(installation.Path())), symbols(paths.symbolDirectory) {
    AddSymbol("tv", kSourceSymbol);
    AddSymbol("tr", kResistorSymbol);
    AddSymbol("jumper", "PIN 0 0 NONE 0\nPIN 0 64 NONE 0\n");
}

fs::path ModelTest::AddSymbol(std::string_view name, std::string_view text) {
    return installation.Write(JoinPath("lib/sym", name, ".asy"), text);
}

Sheet ModelTest::Read(std::string_view text) {
    return ReadSchematicText(text, design.Path(), context).value();
}

Sheet ModelTest::ReadNormalized(std::string_view text) {
    Sheet sheet = Read(text);
    NormalizeSheet(sheet, context);
    return sheet;
}

}  // namespace vorna
