/*
 * Checks how attributes of symbol instances are found, set, cleared, tidied and derived, and how
 * the calculator reads expressions. Tests on the fixture change its resistor and the settings,
 * project and host of ModelTest, while the calculator tests need nothing but a text. Many tests
 * are tables that pair an input with its expected result, so a new case is a new row.
 */
#include <fmt/format.h>

#include <numbers>

#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/attributes/calculator.h"
#include "schematic/model/attributes/derived_attributes.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/records/sheet_operations.h"
#include "tests/schematic/support/model_fixture.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using enum AttributeId;

class Attributes : public ModelTest {
protected:
    // Has no Value of its own; the "1k" that tests read comes from its symbol.
    SymbolInstance resistor = Read("SYMBOL tr 0 0 R0\nSYMATTR InstName R1").instances[0];
};

TEST(AttributeTable, IsReachedByNameAliasNumberAndWindow) {
    EXPECT_EQ(AttributeTable().size(), 214u);
    // Names are matched without regard to case.
    EXPECT_EQ(AttributeIdFromName("def_sub"), DefSubstrate);
    EXPECT_EQ(AttributeIdFromName("description"), Description);
    EXPECT_EQ(AttributeIdFromName("7"), AttributeIdFromName("GateGroup"));
    // A number has to be in the table and written plainly: "7" is found, "07" is not.
    for (const char* unknown : {"", "14", "07", "10000"})
        EXPECT_FALSE(AttributeIdFromName(unknown));
    EXPECT_EQ(AttributeIdFromWindow(8), Width);
    EXPECT_FALSE(AttributeIdFromWindow(4));
    EXPECT_FALSE(AttributeIdFromWindow(-1));
}

TEST_F(Attributes, AnEmptyValueOverridesTheSymbolAndAClearedOneDoesNot) {
    // The micro sign is a single Latin-1 byte here. Reading trims the ends, joins the run of
    // blanks and, with noGreekMus set, gives "u".
    SetInstanceAttribute(resistor, Value, " 1\xB5   tol=1 ");
    settings.netlist.noGreekMus = true;
    EXPECT_EQ(InstanceValue(resistor, settings), "1u tol=1");
    // An empty text is still an entry and hides the symbol's "1k"; only clearing lets that show
    // again.
    SetInstanceAttribute(resistor, Value, "");
    EXPECT_EQ(InstanceValue(resistor, settings), "");
    ClearInstanceAttribute(resistor, Value);
    EXPECT_EQ(InstanceValue(resistor, settings), "1k");
    // Unlike an empty Value, an empty Prefix does not leave the instance without a letter.
    SetInstanceAttribute(resistor, Prefix, "");
    EXPECT_EQ(InstanceDeviceLetter(resistor), 'R');

    // Of two entries with one id, reads take the first and clearing empties both.
    resistor.attributes.push_back({.id = Value, .value = "2k"});
    SetInstanceAttribute(resistor, Value, "3k");
    EXPECT_EQ(InstanceValue(resistor, settings), "3k");
    // Had only the first entry been emptied, the "2k" of the second would show instead of the
    // symbol's value.
    ClearInstanceAttribute(resistor, Value);
    EXPECT_EQ(InstanceValue(resistor, settings), "1k");
}

TEST_F(Attributes, ScaleLettersAreTidied) {
    // A capital M after a number means milli, as in SPICE, while Meg is kept. EPOXY is no number,
    // so its letters stay.
    const std::string_view cases[][2] = {{"10M", "10m"},
                                         {"10Meg", "10Meg"},
                                         {"4.7U", "4.7\xB5"},
                                         {"1e3P", "1e3p"},
                                         {"EPOXY", "EPOXY"}};
    for (const auto& [typed, tidied] : cases) {
        SetInstanceAttribute(resistor, Value, typed);
        NormalizeValueSuffix(resistor, settings);
        EXPECT_EQ(InstanceAttributeText(resistor, Value), tidied);
    }
}

TEST_F(Attributes, ReannotationCountsEachLetterInSheetOrder) {
    Sheet sheet = Read("SYMBOL jumper 0 0 R0");
    // The first letter decides, in either case, but not always as itself: MN is counted together
    // with QN as Q, and X is numbered as U.
    for (const char* prefix : {"r", "QN", "R", "MN", "X"}) {
        SetInstanceAttribute(sheet.instances.emplace_back(resistor), Prefix, prefix);
    }
    ReannotateInstances(sheet);
    std::vector<std::string_view> names;
    for (const SymbolInstance& instance : sheet.instances) names.push_back(InstanceName(instance));
    EXPECT_THAT(names, ElementsAre("J1", "R1", "Q1", "R2", "Q2", "U1"));
}

TEST_F(Attributes, ReferencesAndGroupsAreWorkedOut) {
    // A constant has a number, a name and a list of values: $[VDD]\2 picks 3.3 and $3\1 picks 5.
    project.globalConstants = {{3, "VDD", "5,3.3"}, {4, "GROW", "$4$4"}};
    SetInstanceAttribute(resistor, Width, "2");
    SetInstanceAttribute(resistor, Length, "(#[Width]*3)");
    SetInstanceAttribute(resistor, Multi, "#37#37");
    // With Width 2, Length becomes (2*3), so "#[length]u" gives "6u". What cannot be calculated,
    // such as (2*x), stays as written, and square brackets that are no reference turn into round
    // ones. #37 also stays, without stopping #35 beside it.
    const std::string_view cases[][2] = {
        {"#[length]u @.#3", "6u 1k"},           {"$[VDD]\\2 $3\\1 $[NONE]#[AreaS]#4", "3.3 5 0"},
        {"PULSE(0 (2*2) 1n)", "PULSE(0 4 1n)"}, {"(2*x) (1,2) [1] # $", "(2*x) (1,2) (1) # $"},
        {" \"((1/3", "0.333333333333333"},      {"#37 #35 #37", "#37 2 #37"},
    };
    for (const auto& [text, derived] : cases) {
        EXPECT_EQ(EvaluateAttributeText(text, resistor, context), derived);
    }
    // GROW names itself twice, so each replacement doubles the text: 2, 4, 8 references and so on.
    // Only a bound on the size is asked for, not a particular text.
    EXPECT_LT(EvaluateAttributeText("$4", resistor, context).size(), 1'000'000u);

    // A chain of references ends after 32 levels and is then left as written.
    for (int id = 120; id < 160; ++id)
        SetInstanceAttribute(resistor, AttributeId{id}, fmt::format("#{}", id + 1));
    SetInstanceAttribute(resistor, AttributeId{160}, "x");
    EXPECT_EQ(EvaluateAttributeText("#150", resistor, context), "x");
    EXPECT_EQ(EvaluateAttributeText("#120", resistor, context), "#120");

    settings.netlist.suppressWarnings = false;
    EXPECT_EQ(EvaluateAttributeText("a#[Odd]", resistor, context), "a");
    EXPECT_THAT(host.shown, ElementsAre("Instance: R1\n\nUnknown attribute: #[Odd]"));
}

TEST_F(Attributes, TextsAreDerivedOnlyInTheProjectModes) {
    SetInstanceAttribute(resistor, Value, "(1/3) (2.5*4)");
    ComputeDerivedAttributes(resistor, context);
    EXPECT_EQ(InstanceValue(resistor, settings), "(1/3) (2.5*4)");
    settings.modes.project = ProjectMode::Dorvane;
    ComputeDerivedAttributes(resistor, context);
    // Derived texts are rounded to three digits here, whereas EvaluateAttributeText above gave
    // 0.333333333333333.
    EXPECT_EQ(InstanceValue(resistor, settings), "0.333 10");
    EXPECT_EQ(ParenToBraceExpression("({a}*2)"), "{{a}*2}");
    // Only a pair that encloses the whole text becomes braces; here the first parenthesis closes
    // before the end.
    EXPECT_EQ(ParenToBraceExpression("({a})*(2)"), "({a})*(2)");
}

TEST(AttributeCalculator, FollowsItsOwnGrammar) {
    // Some results differ from common practice. Powers group from the right, so 2**3**2 is 2**9,
    // but a leading minus binds first, so -2**2 is 4, and --5 is -5. The remainder takes the sign
    // of the dividend. Letters after a scale are ignored, as in 2kohm. limit takes its bounds in
    // either order, and tbl interpolates: 3 lies midway between (2, 10) and (4, 30), giving 20.
    const std::pair<std::string_view, double> cases[] = {
        {"1+2*3-4/8", 6.5},
        {"2**3**2", 512},
        {"-2**2", 4},
        {"--5", -5},
        {"-7%3", -1},
        {"1e10%7", 4},
        {"0**0", 1},
        {"1**1e15", 1},
        {"1=1<2", 1},
        {"1meg/2kohm", 500},
        {"2\xB5*1meg", 2},
        {"sqrt 16", 4},
        {"acosh(0)", 0},
        {"pwrs(-2,2)", -4},
        {"limit(9,5,1)", 5},
        {"if(.5,1,2)", 2},
        {"tbl(3,0,0,2,10,4,30)", 20},
    };
    for (const auto& [text, value] : cases) {
        const Calculation result = AttributeCalculator::Evaluate(text);
        EXPECT_EQ(result.error, "");
        EXPECT_DOUBLE_EQ(result.value, value) << text;
    }
}

TEST(AttributeCalculator, FunctionsFollowTheirDefinitions) {
    // if takes its first branch at .6 but, in the table above, not at .5. pwr drops the sign of
    // its base and pwrs puts it back, except at exponent 0, where both give 1. Beyond its ends a
    // table holds the outer value, so -1 gives 7 and 5 gives 9. Dividing by zero is no error.
    const std::pair<std::string_view, double> cases[] = {
        {"atan2(1,0)", std::numbers::pi / 2},
        {"hypot(3,4)", 5},
        {"cbrt(-8)", -2},
        {"log10(1k)", 3},
        {"ln(exp(2))", 2},
        {"asinh(0.75)", std::log(2)},
        {"sgn(-3)+u(0)+buf(.5)+inv(.5)", 0},
        {"uramp(-2)+uramp(3)", 3},
        {"pwr(-4,.5)", 2},
        {"pwr(-4,0)+pwrs(-4,0)", 2},
        {"pwrs(-4,.5)", -2},
        {"min(2,1)+max(2,1)*10", 21},
        {"limit(-3,1,5)", 1},
        {"if(.6,1,2)", 1},
        {"table(-1,0,7,2,9)+table(5,0,7,2,9)+tbl(9,4,1)", 7 + 9 + 1},
        {"5%0", 5},
        {"1/0>1e300", 1},
        {"3!=3", 0},
    };
    for (const auto& [text, value] : cases) {
        const Calculation result = AttributeCalculator::Evaluate(text);
        EXPECT_EQ(result.error, "") << text;
        EXPECT_DOUBLE_EQ(result.value, value) << text;
    }
    // atanh(1) is taken just below 1: 0.5 * ln(2 / 1e-15) = 17.616.
    EXPECT_NEAR(AttributeCalculator::Evaluate("atanh(1)").value, 17.616, 0.05);
}

TEST(AttributeCalculator, NamesAndMarksTheFault) {
    // Square brackets in a message mark the place of the fault. Scale names are case-sensitive, so
    // 1MEG fails where 1meg works, and equality is a single "=". Tables need whole pairs after
    // their first argument. The last row checks that very deep nesting ends in an error and does
    // not exhaust the stack.
    const std::pair<std::string, std::string> cases[] = {
        {"(2*x)", "undefined symbol in: \"(2*[x])\""},
        {"(1.2.3)", "too many decimal points in: \"([1.2.3)]\""},
        {"(-8)**(1/3)", "invalid exponentiation range in: \"[(]-8)**(1/3)\""},
        {"max(1^(-2)**.5)", "invalid exponentiation range in: \"max(1[^](-2)**.5)\""},
        {"tbl(1,2,3,4)", "unknown token type"},
        {" ", "no expression present"},
        {"(1", "unbalanced parentheses"},
        {"1e+", "bad scientific notation"},
        {"1==1", "unknown token type"},
        {"1MEG", "unknown token in"},
        {"2^3", "garbage at end"},
        {"table(1,2)", "bad call"},
        {std::string(100000, '('), "syntax error"},
    };
    for (const auto& [text, error] : cases) {
        // Compares only the beginning, so a row may leave out the rest of its message.
        EXPECT_THAT(AttributeCalculator::Evaluate(text).error, StartsWith("Error: " + error));
    }
}

}  // namespace
}  // namespace vorna
