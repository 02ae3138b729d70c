/*
 * Lowers a syntax tree to terms by recursive descent, compiling operands before the operation that
 * uses them and handing the results to one ProgramBuilder. Names are resolved through a Frame; a
 * call of a user function compiles its body afresh in a new Frame, whose arguments are terms
 * already compiled in the caller's. Constant mode throws as soon as a variable would be needed,
 * while behavioural mode records it in the builder. Finish() moves the builder's content out, so a
 * Compiler serves a single expression.
 */
#include "engine/frontend/expression/compiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/text.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/expression/operations.h"
#include "engine/frontend/expression/program_builder.h"
#include "engine/frontend/names.h"

namespace vorna {
namespace {

using Kind = ExpressionVariable::Kind;

/// Bounds the recursion through trees, user functions and parameters together.
constexpr int kMaxDepth = 2000;
/// User functions that call each other can double the size of an expression with every card.
constexpr int kMaxNodesVisited = 1'000'000;

// Holds one level of nesting while a Compile() call is on the stack, and gives it back when an
// exception unwinds that call.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) {
        // Checked before counting: a constructor that throws gets no destructor call, so counting
        // first would leave the shared depth one too high for good.
        if (depth_ >= kMaxDepth) {
            throw ExpressionError("Functions or parameters are recursive or nested too deeply");
        }
        ++depth_;
    }
    // A copy would count down a second time for one level.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --depth_; }

private:
    int& depth_;
};

/// Where the names in a tree are looked up: inside a user function its arguments come first.
struct Frame {
    // A Frame owns nothing: the scope, names and terms must outlive the Compile() call that reads
    // them.
    const Scope& scope;
    std::span<const std::string> argumentNames = {};
    // One term per name, in the same order. As these are results and not trees, f(x) = x*x
    // compiles its argument once and uses the term twice.
    std::span<const Term> arguments = {};
};

class Compiler {
public:
    enum class Mode { kConstant, kBehavioral };

    explicit Compiler(Mode mode, std::string_view ownQuantity = {})
        : mode_(mode), ownQuantity_(ownQuantity) {}

    Term Compile(const SyntaxNode& node, const Frame& frame) {
        // The counter lives in the scope's context, not in this object, so separate compilers
        // working in the same context add to one depth.
        const DepthGuard guard(frame.scope.Context().evaluationDepth);
        // Unlike the depth, this count never goes down, so it also stops an expression that is
        // shallow but very wide.
        if (++visited_ > kMaxNodesVisited) throw ExpressionError("The expression is too large");
        switch (node.kind) {
            case SyntaxKind::kNumber:
                if (!std::isfinite(node.number)) throw ExpressionError("Number out of range");
                return node.number;
            case SyntaxKind::kName: return Name(node.name, frame);
            case SyntaxKind::kReference: return Reference(node, frame);
            case SyntaxKind::kCall: return Call(node, frame);
            case SyntaxKind::kUnary:
                return builder_.Unary(node.op, Compile(node.operands[0], frame));
            case SyntaxKind::kBinary: break;
        }
        // The left side gets its own statement because C++ leaves the order of evaluating call
        // arguments open; this way the builder meets the operands from left to right.
        const Term left = Compile(node.operands[0], frame);
        return builder_.Binary(node.op, left, Compile(node.operands[1], frame));
    }

    BehavioralExpression Finish(Term result) { return std::move(builder_).Finish(result); }

private:
    // The first match wins: function argument, own quantity, parameter, then the built-in names. A
    // parameter called "pi" or "time" therefore hides the built-in one, but not an argument or the
    // own quantity.
    Term Name(const std::string& name, const Frame& frame) {
        const auto argument = std::ranges::find(frame.argumentNames, name);
        if (argument != frame.argumentNames.end()) {
            return frame.arguments[argument - frame.argumentNames.begin()];
        }
        if (name == ownQuantity_) return Variable({Kind::kQuantity, name, {}});
        if (const std::optional<double> value = frame.scope.Parameter(name)) return *value;
        if (name == "pi") return std::numbers::pi;
        // A constant needs the temperature as a number now; in behavioural mode "temp" stays a
        // variable, supplied at each evaluation.
        if (mode_ == Mode::kConstant && name == "temp") return frame.scope.Context().Temperature();
        const bool isOwnQuantity = mode_ == Mode::kBehavioral && (name == "x" || name == "s");
        if (name == "time" || name == "temp" || isOwnQuantity) {
            return Variable({Kind::kQuantity, name, {}});
        }
        throw ExpressionError(fmt::format("Undefined parameter \"{}\"", name));
    }

    Term Variable(const ExpressionVariable& variable) {
        if (mode_ == Mode::kBehavioral) return builder_.Variable(variable);
        throw ExpressionError(
            fmt::format("\"{}\" can't be used where a constant is needed", variable.Text()));
    }

    Term Reference(const SyntaxNode& node, const Frame& frame) {
        const std::vector<std::string>& names = node.arguments;
        if (node.name == "v" && names.size() <= 2) {
            const Term positive = Voltage(names[0], frame);
            if (names.size() == 1) return positive;
            return builder_.Binary(SyntaxOperator::kSubtract, positive, Voltage(names[1], frame));
        }
        if (node.name[0] == 'i' && names.size() == 1) {
            return Variable({Kind::kDeviceCurrent, frame.scope.InstanceName(names[0]), node.name,
                             node.written});
        }
        throw ExpressionError(fmt::format("Bad voltage or current \"{}(...)\"", node.name));
    }

    /// "Iq(Q1)" is no function, but the current of a device under a label that its kind may
    /// not have; the device is to say so.
    static bool IsCurrentOfSomeLabel(const SyntaxNode& call) {
        const std::string& label = call.name;
        return label.size() == 2 && label[0] == 'i' && IsLetter(label[1]) && label != "if" &&
               call.operands.size() == 1 && call.operands[0].kind == SyntaxKind::kName &&
               !FindUnaryFunction(label);
    }

    Term Voltage(const std::string& written, const Frame& frame) {
        const std::string node = frame.scope.ReferencedNodeName(written);
        // Ground is folded to the constant 0 here, which keeps it out of the variable list.
        return node == kGroundNode ? Term(0) : Variable({Kind::kNodeVoltage, node, {}});
    }

    Term Call(const SyntaxNode& node, const Frame& frame) {
        const auto [function, home] = frame.scope.FindFunction(node.name);
        // A user function of the same name takes precedence, so "iq(q1)" is read as a current only
        // when no function iq is found.
        if (!function && mode_ == Mode::kBehavioral && IsCurrentOfSomeLabel(node)) {
            const SyntaxNode& device = node.operands[0];
            return Variable({Kind::kDeviceCurrent, frame.scope.InstanceName(device.name), node.name,
                             node.written + "(" + device.written + ")"});
        }
        // With f(n) = if(n < 1, 0, n + f(n - 1)), f(2) expands to 2 + 1 + 0: at n = 0 the
        // condition is the constant 1 and the recursive branch is never compiled. A condition that
        // isn't constant compiles both branches.
        const bool isChoice = !function && node.name == "if" && node.operands.size() == 3;
        std::vector<Term> arguments;
        for (const SyntaxNode& operand : node.operands) {
            arguments.push_back(Compile(operand, frame));
            // The branch not taken may be undefined, or the recursive one of a function.
            if (isChoice && arguments[0].IsConstant()) {
                return Compile(node.operands[IsTrue(arguments[0].constant) ? 1 : 2], frame);
            }
        }
        if (!function) return builder_.Call(node.name, arguments);
        // Name() indexes the arguments by the position of the name, so the counts must agree
        // before the body is compiled.
        if (arguments.size() != function->arguments.size()) {
            throw ExpressionError(fmt::format("Wrong number of arguments for \"{}\"", node.name));
        }
        // A function sees the parameters of the scope that defines it.
        return Compile(function->body, {*home, function->arguments, arguments});
    }

    Mode mode_;
    std::string_view ownQuantity_;
    ProgramBuilder builder_;
    int visited_ = 0;
};

}  // namespace

double EvaluateConstant(const SyntaxNode& tree, const Scope& scope) {
    const Term result = Compiler(Compiler::Mode::kConstant).Compile(tree, {scope});
    // Variables have thrown by now, so what arrives here without being constant is an operation
    // that could not be reduced to a number.
    if (!result.IsConstant()) throw ExpressionError("The expression has no finite constant value");
    return result.constant;
}

BehavioralExpression CompileExpression(const SyntaxNode& tree, const Scope& scope,
                                       std::string_view ownQuantity) {
    Compiler compiler(Compiler::Mode::kBehavioral, ownQuantity);
    return compiler.Finish(compiler.Compile(tree, {scope}));
}

}  // namespace vorna
