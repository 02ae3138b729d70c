/// One parsed .meas card. Its numbers are kept as expressions, as they may differ from step to step
/// and depend on earlier measurements.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

enum class CrossingEdge { Either, Rising, Falling };

/// A place on the abscissa: given outright, or where one expression crosses another.
struct MeasurePoint {
    std::string at;
    std::string left;
    std::string right;
    CrossingEdge edge = CrossingEdge::Either;
    std::string count = "1";  ///< Which such crossing; empty for the last.
    std::string delay;        ///< Crossings before this abscissa don't count.

    bool IsGiven() const { return !at.empty() || !left.empty(); }
};

enum class MeasureKind {
    Find,
    Derivative,
    When,
    Parameter,
    Average,
    Maximum,
    Minimum,
    PeakToPeak,
    Rms,
    Integral,
    Interval,  ///< TRIG ... TARG ...
};

struct MeasureStatement {
    std::string analysis;  ///< "tran", "ac", "dc", "op" or "noise"; empty for any.
    std::string name;
    MeasureKind kind = MeasureKind::Find;
    std::string expression;
    MeasurePoint start;  ///< AT, WHEN, FROM or TRIG
    MeasurePoint end;    ///< TO or TARG
};

/// Throws `SyntaxError`.
MeasureStatement ParseMeasureStatement(std::string_view card);

/// "AVG", "FIND" ...
std::string_view MeasureKeyword(MeasureKind kind);

}  // namespace vorna
