/*
 * Collects what a run steps through, in card order, from the directives of the top level. Each
 * card gets a fresh cursor; `ReadStepCard` finds out what is stepped and leaves the values to the
 * sweep reader, and `AddDimension` checks the result against the plan so far before it joins.
 */
#include "engine/frontend/cards/step_reader.h"

#include <algorithm>

#include "engine/frontend/cards/model_types.h"
#include "engine/frontend/cards/sweeps.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/parameter_cursor.h"
#include "engine/frontend/reader/logical_lines.h"

namespace vorna {
namespace {

using Target = StepDimension::Target;

constexpr std::size_t kMaxDimensions = 3;
constexpr double kMaxSteps = 1e9;

// Looks ahead on its own copy of the cursor. "npn q1(bf)" passes, while a source that is merely
// called like a type word is followed by a sweep kind or plain values. A bracket behind the first
// brace belongs to an expression and doesn't count.
bool AtModelParameter(ParameterCursor cursor) {
    if (!IsModelType(cursor.Name())) return false;
    return !cursor.AtEnd() && !AcceptSweepKind(cursor) &&
           cursor.Rest().find('(') < cursor.Rest().find('{');
}

StepDimension ReadStepCard(ParameterCursor& cursor) {
    StepDimension dimension;
    // A kind found before the name is only a fallback: one that follows the name wins.
    const std::optional<SweepKind> kind = AcceptSweepKind(cursor);
    if (cursor.Accept("param") || cursor.PeekName() == "temp") {
        dimension.name = cursor.Name();
        // Both "temp" and "param temp" step the temperature.
        dimension.target = dimension.name == "temp" ? Target::kTemperature : Target::kParameter;
    } else if (AtModelParameter(cursor)) {
        cursor.Name();
        dimension.target = Target::kModelParameter;
        dimension.name = cursor.Name();
        dimension.modelParameter = cursor.Name();
    } else {
        dimension.target = Target::kSource;
        dimension.name = cursor.InstanceName();
    }
    dimension.values = ReadValueSweep(cursor, kind).values;
    return dimension;
}

void AddDimension(StepPlan& plan, StepDimension dimension, const NetlistCard& card) {
    if (plan.dimensions.size() == kMaxDimensions) card.Fail("At most three things can be stepped");
    if (std::ranges::count(plan.dimensions, dimension.Label(), &StepDimension::Label) > 0) {
        card.Fail("\"" + dimension.Label() + "\" is stepped twice");
    }
    // Multiplied as doubles, since the product of the counts could overflow an integer.
    if (static_cast<double>(plan.StepCount()) * dimension.values.size() > kMaxSteps) {
        card.Fail("There are too many steps");
    }
    dimension.card = &card;
    plan.dimensions.push_back(std::move(dimension));
}

}  // namespace

StepPlan ReadStepPlan(const Scope& topLevel) {
    StepPlan plan;
    for (const NetlistCard* card : topLevel.Body().directives) {
        const DotCard kind = ClassifyCard(*card);
        ParameterCursor cursor(CardArguments(*card), *card, topLevel);
        if (kind == DotCard::kStep) {
            AddDimension(plan, ReadStepCard(cursor), *card);
            cursor.ExpectEnd();
        } else if (kind == DotCard::kTemp && !HasSingleValue(cursor)) {
            // `HasSingleValue` worked on a copy, so `Vector` still starts at the first value.
            AddDimension(plan, {Target::kTemperature, "temp", {}, cursor.Vector()}, *card);
            cursor.ExpectEnd();
        }
    }
    return plan;
}

bool HasSingleValue(ParameterCursor cursor) {
    if (!cursor.AtNumber()) cursor.Fail("Missing value");
    cursor.Name();
    return cursor.AtEnd();
}

}  // namespace vorna
