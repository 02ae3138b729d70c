/*
 * Turns lists of pin names and nets into the text of symbol and schematic files. Parts are set in
 * a row from left to right, and a short labelled wire on each named pin joins them by net name, so
 * a test need not work out coordinates. The calls append to one text and can be chained;
 * directives and raw records go into the same text in the order of the calls.
 */
#include "tests/schematic/support/sheet_text.h"

#include <fmt/format.h>

#include "base/number_parse.h"
#include "base/text.h"
#include "schematic/model/files/escapes.h"

namespace vorna {
namespace {

// Must equal the distance between the pins of the fixture's "tv" and "tr", or the wires drawn by
// Part would miss them.
constexpr int kPinPitch = 64;

std::string AttributeRecords(std::string_view attributes) {
    std::string text;
    for (const std::string_view line : SplitLines(attributes)) {
        text += fmt::format("SYMATTR {}\n", line);
    }
    return text;
}

}  // namespace

std::string SymbolText(std::string_view pins, std::string_view attributes) {
    std::string text = "Version 4\n" + AttributeRecords(attributes);
    int order = 0;
    int y = 0;
    for (const std::string_view pin : SplitWords(pins)) {
        const std::vector<std::string_view> pieces = Split(pin, '=');
        // Counting goes on from an explicit order: "a b=7 c" gives 1, 7 and 8.
        order = pieces.size() > 1 ? LeadingInteger(pieces[1]) : order + 1;
        text += fmt::format("PIN 0 {} NONE 0\nPINATTR PinName {}\nPINATTR SpiceOrder {}\n", y,
                            pieces[0], order);
        y += kPinPitch;
    }
    return text;
}

SheetText& SheetText::Part(std::string_view symbol, std::string_view name, std::string_view nets,
                           std::string_view attributes) {
    int y = 0;
    for (const std::string_view net : SplitWords(nets)) {
        // An open pin still takes up its place, as y moves on below in either case.
        if (net != "-") {
            // For the second net of the first part this is a wire from (0, 64) to (32, 64) with
            // the label at its far end.
            text_ += fmt::format("WIRE {0} {2} {1} {2}\nFLAG {1} {2} {3}\n", nextX_, nextX_ + 32, y,
                                 net);
        }
        y += kPinPitch;
    }
    text_ += fmt::format("SYMBOL {} {} 0 R0\nSYMATTR InstName {}\n", symbol, nextX_, name);
    text_ += AttributeRecords(attributes);
    // The wires reach 32 to the right, so they end well short of the next part's pins and nets
    // meet by label alone.
    nextX_ += 128;
    return *this;
}

SheetText& SheetText::Directive(std::string_view lines) {
    // The format holds one record per line, so line breaks within the directive have to be
    // escaped.
    return Records("TEXT 0 -64 Left 0 !" + EscapeText(lines));
}

SheetText& SheetText::Records(std::string_view lines) {
    text_.append(lines) += '\n';
    return *this;
}

// Returns a copy, because the chained calls yield a reference to a temporary that is gone after
// the statement.
SheetText HalfBlockSheet() {
    return SheetText().Part("tr", "R1", "a b", "Value {r}").Directive(".param r=1k\n.tran 1");
}

// U1 overrides r and U2 keeps the default, so "mid" lies at 8 V * 1k / (3k + 1k) = 2 V.
SheetText TwoHalvesSheet() {
    return SheetText()
        .Part("tv", "V1", "in 0", "Value 8")
        .Part("Half", "U1", "in mid", "SpiceLine r=3k")
        .Part("Half", "U2", "mid 0")
        .Directive(".op");
}

}  // namespace vorna
