/*
 * Compiles an expression for a stack machine by walking its syntax tree, operands before the
 * operation that uses them. In step with the instructions it keeps a model of the machine's stack,
 * from which it gets units, real-valuedness, constant folding and the depth needed. A user
 * definition is parsed and emitted where it is used, with a Scope that leads back to the caller so
 * that arguments are resolved there.
 */
#include "waveform/data/expression/wave_compiler.h"

#include <fmt/printf.h>

#include <algorithm>
#include <numbers>
#include <set>
#include <utility>

#include "base/expression/parser.h"
#include "waveform/data/expression/plot_defs.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

constexpr std::string_view kSlopeFunction = "d";
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// User functions are expanded in place, so these limits are what stops a circular or an explosive
// definition.
constexpr int kDeepestNesting = 2 * kMaxSyntaxTreeHeight;
constexpr int kDeepestCall = 100;
// Depth alone wouldn't do: if each of 18 functions calls the one before it twice, the innermost is
// expanded 2^18 = 262144 times at a depth of only 18.
constexpr int kMostNodes = 200'000;

template <class... Args>
[[noreturn]] void Fail(const char* format, const Args&... args) {
    throw WaveformError(fmt::sprintf(format, args...));
}

/// The text that a tree was parsed from and, for the body of a definition, the call that led there.
struct Scope {
    // Scopes live on the C++ stack during the recursion and only point to one another, so none may
    // be kept beyond the call that received it.
    std::string_view text;
    const PlotDefinition* definition = nullptr;
    const SyntaxNode* call = nullptr;
    const Scope* caller = nullptr;
    int depth = 0;

    // The offsets of a node count from the start of the text it was parsed from, so it must be
    // paired with its own scope.
    std::string_view TextOf(const SyntaxNode& node) const {
        return text.substr(node.begin, node.end - node.begin);
    }
};

/// What is known of a block on the machine's stack.
struct Operand {
    Unit unit;
    bool realValued = true;
    std::optional<ComplexValue> constant;  ///< Then a single instruction pushed it.
};

// Operands without a unit don't count, so a voltage plus 1 stays a voltage; a voltage plus a
// current has no unit.
Unit CommonUnit(std::span<const Operand> operands) {
    Unit common;
    for (const Operand& operand : operands) {
        if (operand.unit == Unit() || operand.unit == common) continue;
        if (common != Unit()) return {};
        common = operand.unit;
    }
    return common;
}

Unit ResultUnit(UnitRule rule, std::span<const Operand> operands) {
    switch (rule) {
        case UnitRule::Common: return CommonUnit(operands);
        // The first operand is the condition, whose unit has no bearing on the result.
        case UnitRule::Branches: return CommonUnit(operands.subspan(1));
        case UnitRule::Product: return operands[0].unit * operands[1].unit;
        case UnitRule::Quotient: return operands[0].unit / operands[1].unit;
        case UnitRule::Power:
            // With an exponent that varies from row to row the unit can't be known; 0 stands in
            // for it and gives none.
            return RaiseUnit(operands[0].unit, operands[1].constant.value_or(0).real());
        case UnitRule::Root: return RaiseUnit(operands[0].unit, 0.5);
        case UnitRule::Decibel: return {.decibel = 1};
        default: return {};
    }
}

template <class T>
ComplexValue Fold(const WaveKernel& kernel, std::span<const Operand> operands) {
    // Runs the kernel on blocks of a single value. It leaves its result in place of the first
    // operand, hence the front.
    std::vector<T> values;
    for (const Operand& operand : operands) values.push_back(NarrowTo<T>(*operand.constant));
    kernel(ArgumentBlocks<T>{values.data(), values.size(), 1, 1});
    return values.front();
}

class WaveCompiler {
public:
    WaveCompiler(const RawDataset& dataset, const ExpressionOptions& options, bool complex)
        : dataset_(dataset), options_(options), complex_(complex) {}

    WaveProgram Compile(std::string_view text) {
        const std::optional<std::size_t> variable = dataset_.FindVariable(text);
        // The whole text is tried as a name before it is parsed, so a trace called "a-b" isn't
        // read as a subtraction. Only a parameter of the caller takes precedence, and its source
        // expects lower case.
        if (variable && !FindParameter(ToLower(text))) {
            PushVariable(*variable);
        } else {
            EmitText({.text = text});
        }
        program_.unit = stack_.back().unit;
        program_.realValued = stack_.back().realValued;
        // The set yields each variable once and in rising order, including those read inside
        // slopes.
        program_.variables.assign(variables_.begin(), variables_.end());
        return std::move(program_);
    }

private:
    void EmitText(const Scope& scope) {
        // Parentheses after a known function hold expressions, after any other name labels such as
        // those of nodes. A definition in the store therefore changes how a text is parsed.
        const auto isReferenceLabel = [this](std::string_view name) { return !IsFunction(name); };
        try {
            Emit(ParseExpression(scope.text, {options_.notation, isReferenceLabel}), scope);
        } catch (const SyntaxError& error) {
            Fail("%s in \"%s\"", error.what(), scope.text);
        }
    }

    void Emit(const SyntaxNode& node, const Scope& scope) {
        // The nesting falls again on the way out and bounds the recursion; the node count only
        // grows and bounds the total work. An argument that a body mentions twice is counted
        // twice.
        if (++nesting_ > kDeepestNesting || ++nodes_ > kMostNodes) {
            Fail("The expression is too long once its functions are expanded");
        }
        switch (node.kind) {
            case SyntaxKind::kNumber: PushConstant(node.number, UnitOfLiteral(node.name)); break;
            case SyntaxKind::kName: EmitName(node, scope); break;
            case SyntaxKind::kReference: EmitReference(node, scope); break;
            case SyntaxKind::kCall: EmitCall(node, scope); break;
            case SyntaxKind::kUnary:
            case SyntaxKind::kBinary: EmitFunction(WaveOperator(node.op), node, scope); break;
        }
        --nesting_;
    }

    // The order of the lookups decides which meaning hides which: arguments, parameters of the
    // caller, variables of the data, parameters of the user, and last pi.
    void EmitName(const SyntaxNode& node, const Scope& scope) {
        if (scope.definition) {
            const std::vector<std::string>& names = scope.definition->arguments;
            if (const auto found = std::ranges::find(names, node.name); found != names.end()) {
                // Emits the argument's tree in the scope of the caller, where its names and
                // offsets belong. As a tree it needs no extra parentheses: x*x called with a+1 is
                // (a+1)*(a+1). The index is in range because EmitCall has matched the counts; the
                // body of a parameter has no arguments and never gets here.
                return Emit(scope.call->operands[found - names.begin()], *scope.caller);
            }
        }
        if (const auto value = FindParameter(node.name)) return PushConstant(*value);
        if (const auto variable = dataset_.FindVariable(node.name)) return PushVariable(*variable);
        if (const PlotDefinition* parameter = Definitions().FindParameter(node.name)) {
            return EmitDefinition(*parameter, node, scope);
        }
        if (node.name == "pi") return PushConstant(std::numbers::pi);
        Fail("Unknown name \"%s\"", scope.TextOf(node));
    }

    void EmitReference(const SyntaxNode& node, const Scope& scope) {
        // A trace stored under the full name comes first, so a recorded "v(a,b)" is used as it is
        // and not computed from two voltages.
        const std::string name = node.name + '(' + Join(node.arguments, ",") + ')';
        if (const auto variable = dataset_.FindVariable(name)) return PushVariable(*variable);
        if (node.name == "v" && node.arguments.size() <= 2) return EmitVoltage(node, scope);
        if (IsProbeLabel(node.name)) Fail("The data holds no \"%s\"", scope.TextOf(node));
        Fail("Unknown function or trace \"%s\"", scope.TextOf(node));
    }

    void EmitVoltage(const SyntaxNode& node, const Scope& scope) {
        for (const std::string& name : node.arguments) {
            if (const auto variable = dataset_.FindVariable("v(" + name + ')')) {
                PushVariable(*variable);
            } else if (name == "0" || name == "gnd") {
                // Ground is 0 when the data has no trace for it. The constant carries the unit of
                // a voltage, so that V(0) alone has one too.
                PushConstant(0, UnitOfVariable({"", "voltage"}, dataset_.Header().IsNoise()));
            } else {
                Fail("The data holds no voltage of node \"%s\" in \"%s\"", name,
                     scope.TextOf(node));
            }
        }
        if (node.arguments.size() == 2) Apply(WaveOperator(SyntaxOperator::kSubtract), 2);
    }

    void EmitCall(const SyntaxNode& node, const Scope& scope) {
        const std::size_t count = node.operands.size();
        // A user function hides a built-in one of the same name entirely: with another number of
        // arguments the call fails and doesn't fall back to the built-in.
        if (const PlotDefinition* function = Definitions().FindFunction(node.name)) {
            if (count == function->arguments.size()) return EmitDefinition(*function, node, scope);
        } else if (const WaveFunction* builtIn = FindWaveFunction(node.name)) {
            if (builtIn->Accepts(count)) return EmitFunction(*builtIn, node, scope);
        } else if (node.name == kSlopeFunction && count == 1) {
            return EmitSlope(node.operands.front(), scope);
        }
        Fail("Wrong number of arguments in \"%s\"", scope.TextOf(node));
    }

    void EmitDefinition(const PlotDefinition& definition, const SyntaxNode& call,
                        const Scope& scope) {
        // Expansions may nest 100 deep. A parameter defined as itself plus 1 goes one deeper each
        // time and is stopped at the next.
        if (scope.depth == kDeepestCall) Fail("\"%s\" is defined in terms of itself", call.name);
        EmitText({definition.body, &definition, &call, &scope, scope.depth + 1});
    }

    void EmitFunction(const WaveFunction& function, const SyntaxNode& node, const Scope& scope) {
        for (const SyntaxNode& operand : node.operands) Emit(operand, scope);
        // Angles are converted on their way into a function and on their way out: 90 degrees go in
        // as 1.5708, and a result of pi comes out as 180. The conversion reaches only the top of
        // the stack, which is the last operand.
        if (function.unitRule == UnitRule::FromAngle && !options_.radians) {
            ApplyConstant(SyntaxOperator::kMultiply, kRadiansPerDegree);
        }
        Apply(function, node.operands.size());
        if (function.unitRule == UnitRule::Angle && !options_.radians) {
            ApplyConstant(SyntaxOperator::kDivide, kRadiansPerDegree);
            // Set after the division, whose own rule would leave no unit.
            stack_.back().unit = {.degree = 1};
        }
    }

    void EmitSlope(const SyntaxNode& operand, const Scope& scope) {
        // The operand becomes a program of its own, with its own stack. Setting the outer state
        // aside keeps folding and depth apart, and lets slopes nest. The set of variables stays
        // shared, so that Compile reports the operand's too.
        WaveProgram outer = std::exchange(program_, {});
        std::vector<Operand> outerStack = std::exchange(stack_, {});
        Emit(operand, scope);
        const Operand inner = std::exchange(stack_, std::move(outerStack)).back();
        outer.slopeOperands.push_back(std::move(program_));
        program_ = std::move(outer);
        // The abscissa is never a density, hence the false: a voltage over time gives V/s. The
        // result isn't marked constant, so even the slope of a constant is left to the machine.
        Push(WaveProgram::PushSlope{program_.slopeOperands.size() - 1},
             {inner.unit / UnitOfVariable(dataset_.Variables().front(), false), inner.realValued});
    }

    void PushVariable(std::size_t variable) {
        variables_.insert(variable);
        const Unit unit =
            UnitOfVariable(dataset_.Variables()[variable], dataset_.Header().IsNoise());
        // Variable 0 is the abscissa, which counts as real even in complex data.
        Push(WaveProgram::PushVariable{variable}, {unit, variable == 0 || !dataset_.IsComplex()});
        // Added at each mention, so no expression sees the abscissa without its offset.
        if (variable == 0 && options_.abscissaOffset != 0) {
            ApplyConstant(SyntaxOperator::kAdd, options_.abscissaOffset);
        }
    }

    void PushConstant(ComplexValue value, const Unit& unit = {}) {
        Push(WaveProgram::PushConstant{value}, {unit, value.imag() == 0, value});
    }

    void Push(const WaveProgram::Instruction& instruction, const Operand& result) {
        program_.instructions.push_back(instruction);
        stack_.push_back(result);
        // The highest level reached. Constants that are folded later were counted as well, so it
        // may exceed what the finished program needs.
        program_.stackDepth = std::max(program_.stackDepth, stack_.size());
    }

    void ApplyConstant(SyntaxOperator op, double right) {
        PushConstant(right);
        Apply(WaveOperator(op), 2);
    }

    /// Replaces the operands on top of the stack by the result, at once if all are constants.
    void Apply(const WaveFunction& function, std::size_t arity) {
        const std::vector<Operand> operands(stack_.end() - arity, stack_.end());
        stack_.resize(stack_.size() - arity);
        const Unit unit = ResultUnit(function.unitRule, operands);
        if (std::ranges::all_of(operands,
                                [](const Operand& o) { return o.constant.has_value(); })) {
            // Each constant was pushed by one instruction, so dropping as many as there are
            // operands removes just those. 2*3+1 shrinks to 6, 1 and then to 7, while V(a)*2*3
            // keeps both multiplications because its left side varies.
            program_.instructions.resize(program_.instructions.size() - arity);
            return PushConstant(complex_ ? Fold<ComplexValue>(function.kernel, operands)
                                         : Fold<double>(function.kernel, operands),
                                unit);
        }
        const bool realValued =
            function.kernel.realValued || std::ranges::all_of(operands, &Operand::realValued);
        Push(WaveProgram::Call{function.kernel, arity}, {unit, realValued});
    }

    bool IsFunction(std::string_view name) const {
        return name == kSlopeFunction || FindWaveFunction(name) || Definitions().FindFunction(name);
    }

    std::optional<ComplexValue> FindParameter(const std::string& name) const {
        // Calling an empty std::function would throw, so an unset source counts as one that knows
        // no names.
        return options_.findParameter ? options_.findParameter(name) : std::nullopt;
    }

    const PlotDefsStore& Definitions() const {
        static const PlotDefsStore kNone;
        return options_.definitions ? *options_.definitions : kNone;
    }

    const RawDataset& dataset_;
    const ExpressionOptions& options_;
    bool complex_;
    WaveProgram program_;
    std::vector<Operand> stack_;
    std::set<std::size_t> variables_;
    int nesting_ = 0;
    int nodes_ = 0;
};

}  // namespace

WaveProgram CompileWaveProgram(std::string_view text, const RawDataset& dataset,
                               const ExpressionOptions& options, bool complex) {
    // Items of SplitExpressionList keep their leading blanks, which would spoil the comparison
    // with the names of variables.
    return WaveCompiler(dataset, options, complex).Compile(TrimBlanks(text));
}

}  // namespace vorna
