/*
 * Parses one card from left to right through a single scanner that each helper moves on, so the
 * order of the calls is the grammar: command, optional analysis, name, keyword, operands, end. The
 * keyword decides which fields ReadOperands fills; the others keep their defaults. Operands stay
 * text, and nothing is evaluated here.
 */
#include "waveform/data/measure/measure_statement.h"

#include <algorithm>
#include <utility>

#include "base/expression/parser.h"
#include "waveform/data/expression/card_scanner.h"

namespace vorna {
namespace {

constexpr std::string_view kAnalyses[] = {"tran", "ac", "dc", "op", "noise"};

struct Keyword {
    std::string_view word;
    MeasureKind kind;
};

// Read both ways: ReadKind goes from word to kind, MeasureKeyword from kind to word. A new
// MeasureKind needs a row here, because MeasureKeyword dereferences whatever its search returns.
constexpr Keyword kKeywords[] = {
    {"FIND", MeasureKind::Find},     {"DERIV", MeasureKind::Derivative},
    {"WHEN", MeasureKind::When},     {"PARAM", MeasureKind::Parameter},
    {"AVG", MeasureKind::Average},   {"MAX", MeasureKind::Maximum},
    {"MIN", MeasureKind::Minimum},   {"PP", MeasureKind::PeakToPeak},
    {"RMS", MeasureKind::Rms},       {"INTEG", MeasureKind::Integral},
    {"TRIG", MeasureKind::Interval},
};

constexpr std::pair<std::string_view, CrossingEdge> kEdges[] = {{"RISE", CrossingEdge::Rising},
                                                                {"FALL", CrossingEdge::Falling},
                                                                {"CROSS", CrossingEdge::Either}};

MeasureKind ReadKind(CardScanner& scanner) {
    for (const Keyword& keyword : kKeywords) {
        if (scanner.Accept(keyword.word)) return keyword.kind;
    }
    throw SyntaxError("Missing FIND, WHEN, DERIV, PARAM, AVG, MAX, MIN, PP, RMS, INTEG or TRIG", 0);
}

// Reads one option and tells whether there was one, so that ReadPoint can loop over them in any
// order. "RISE=2" gives Rising and "2", "FALL=LAST" gives Falling and an empty count, and a bare
// LAST leaves the edge as it is.
bool ReadCrossingOption(CardScanner& scanner, MeasurePoint& point) {
    if (scanner.Accept("TD")) {
        point.delay = scanner.Value();
        return true;
    }
    for (const auto& [word, edge] : kEdges) {
        if (!scanner.Accept(word)) continue;
        point.edge = edge;
        scanner.Accept("=");
        point.count = scanner.Accept("LAST") ? "" : scanner.Value();
        return true;
    }
    if (!scanner.Accept("LAST")) return false;
    point.count.clear();
    return true;
}

/// "AT x", or "expr=expr" or "expr VAL=v" with their options.
MeasurePoint ReadPoint(CardScanner& scanner) {
    if (scanner.Accept("AT")) return {.at = scanner.Value()};
    MeasurePoint point{.left = scanner.Value()};
    if (!scanner.Accept("VAL")) scanner.Expect("=");
    point.right = scanner.Value();
    while (ReadCrossingOption(scanner, point)) {
    }
    return point;
}

/// A result of one row needs no place.
MeasurePoint ReadOptionalPlace(CardScanner& scanner) {
    // The default point answers false to IsGiven, which tells a missing place from a stated one.
    if (scanner.AtEnd()) return {};
    if (scanner.Accept("WHEN")) return ReadPoint(scanner);
    scanner.Expect("AT");
    return {.at = scanner.Value()};
}

void ReadOperands(CardScanner& scanner, MeasureStatement& statement) {
    const MeasureKind kind = statement.kind;
    if (kind == MeasureKind::When || kind == MeasureKind::Interval) {
        statement.start = ReadPoint(scanner);
        if (kind == MeasureKind::When) return;
        scanner.Expect("TARG");
        statement.end = ReadPoint(scanner);
        return;
    }
    statement.expression = scanner.Value();
    if (kind == MeasureKind::Find || kind == MeasureKind::Derivative) {
        statement.start = ReadOptionalPlace(scanner);
    } else if (kind != MeasureKind::Parameter) {
        // Both bounds are optional, but FROM has to come first: in "TO 2 FROM 1" the FROM is left
        // over for ExpectEnd.
        if (scanner.Accept("FROM")) statement.start.at = scanner.Value();
        if (scanner.Accept("TO")) statement.end.at = scanner.Value();
    }
}

}  // namespace

MeasureStatement ParseMeasureStatement(std::string_view card) {
    CardScanner scanner(card);
    scanner.DotCommand();
    MeasureStatement statement;
    // Once an analysis is found, the test for empty stops further matches. In "tran ac FIND ..."
    // the word "ac" is thus left to be the name.
    for (const std::string_view analysis : kAnalyses) {
        if (statement.analysis.empty() && scanner.Accept(analysis)) statement.analysis = analysis;
    }
    statement.name = scanner.Word();
    statement.kind = ReadKind(scanner);
    ReadOperands(scanner, statement);
    scanner.ExpectEnd();
    return statement;
}

std::string_view MeasureKeyword(MeasureKind kind) {
    return std::ranges::find(kKeywords, kind, &Keyword::kind)->word;
}

}  // namespace vorna
