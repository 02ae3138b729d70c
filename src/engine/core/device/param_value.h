/// The value that follows a parameter's name, read in the form that the parameter calls for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/device/given.h"
#include "engine/frontend/parameter_cursor.h"

namespace vorna::VORNA_SOLVER {

class ParamValue {
public:
    ParamValue(ParameterCursor& cursor, RunLog& log) : cursor_(&cursor), log_(log) {}
    /// A number that comes from a sweep or from another device instead of a card.
    ParamValue(Real number, RunLog& log) : number_(number), log_(log) {}

    Real Number();
    std::vector<Real> Vector();
    /// The card itself, for texts, instance names, expressions and PWL tables.
    ParameterCursor& Cursor();
    RunLog& Log() { return log_; }

    /// Reports that the device cannot take this value.
    void Refuse() { refused_ = true; }
    /// Reports that the parameter takes another number of values than those given.
    void RefuseCount() { refused_ = wrongCount_ = true; }
    bool Refused() const { return refused_; }
    bool WrongCount() const { return wrongCount_; }

    void ReadInto(Real& number) { number = Number(); }
    void ReadInto(int& integer);
    /// A flag is set by its name alone, and may be followed by 0 or 1.
    void ReadInto(bool& flag);
    void ReadInto(std::string& text) { text = Cursor().Text(); }
    void ReadInto(std::vector<Real>& numbers) { numbers = Vector(); }
    void ReadInto(std::optional<BehavioralExpression>& expression);
    void ReadInto(Kelvin& temperature);
    template <class T>
    void ReadInto(Given<T>& parameter) {
        ReadInto(parameter.value);
        parameter.given = true;
    }

private:
    ParameterCursor* cursor_ = nullptr;
    Real number_ = 0;
    RunLog& log_;
    bool refused_ = false;
    bool wrongCount_ = false;
};

}  // namespace vorna::VORNA_SOLVER
