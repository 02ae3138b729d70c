/*
 * Parses expressions by precedence climbing over a single token of lookahead. An operand is read
 * first, then each binary operator that binds tightly enough takes the tree so far as its left
 * side and a recursive call's result as its right. Nodes carry their text range and height, both
 * kept up as children are attached. Long runs of regroupable operators are taken apart and rebuilt
 * as a balanced tree, so that their length does not exhaust the height limit. Errors leave as
 * exceptions, after which the parser object is not used again.
 */
#include "base/expression/parser.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/expression/tokenizer.h"
#include "base/text.h"

namespace vorna {
namespace {

// Bounds the recursion: groups, signs, call arguments and right operands all pass through
// Expression, which counts the levels.
constexpr int kMaxNesting = 200;
/// A longer run of sums or products is balanced.
constexpr std::size_t kLongestRunAsWritten = 64;
constexpr const char* kTooDeep = "The expression is too long or nested too deeply";

// A higher precedence binds tighter. Values start at 1, so the default 0 of Expression admits
// every operator.
struct BinaryOperator {
    std::string_view symbol;
    SyntaxOperator op;
    int precedence;
};

using enum SyntaxOperator;

// Between * and **, so -a**2 is -(a**2) while -a*b is (-a)*b.
constexpr int kSignPrecedence = 8;
constexpr BinaryOperator kBinaryOperators[] = {
    {"|", kOr, 1},        {"||", kOr, 1},
    {"^", kXor, 2},       {"&", kAnd, 3},
    {"&&", kAnd, 3},      {"==", kEqual, 4},
    {"!=", kNotEqual, 4}, {"<", kLess, 5},
    {">", kGreater, 5},   {"<=", kLessOrEqual, 5},
    {"+", kAdd, 6},       {">=", kGreaterOrEqual, 5},
    {"-", kSubtract, 6},  {"*", kMultiply, 7},
    {"/", kDivide, 7},    {"**", kPower, kSignPrecedence + 1},
};

const BinaryOperator* FindBinaryOperator(const ExpressionToken& token) {
    for (const BinaryOperator& candidate : kBinaryOperators) {
        if (token.Is(candidate.symbol)) return &candidate;
    }
    return nullptr;
}

class Parser {
public:
    Parser(std::string_view text, std::size_t position, const SyntaxOptions& options)
        : text_(text), options_(options) {
        ResumeAt(position);
    }

    /// An expression whose operators all bind at least as tightly as `precedence`.
    SyntaxNode Expression(int precedence = 0) {
        if (++nesting_ > kMaxNesting) throw SyntaxError(kTooDeep, token_.begin);
        SyntaxNode left = Operand();
        // The operators of one precedence that follow each other so far.
        std::size_t runLength = 0;
        // No operator has precedence 0, so the first one met starts a run of length 1.
        int runPrecedence = 0;
        // In a - b * c - d the right operand of the first minus is read at precedence 7: it takes
        // b * c and stops at the second minus, which this loop then applies to the whole left
        // side.
        while (const BinaryOperator* binary = FindBinaryOperator(token_)) {
            if (binary->precedence < precedence) break;
            runLength = binary->precedence == runPrecedence ? runLength + 1 : 1;
            runPrecedence = binary->precedence;
            // Reached at the 65th operator of a run, with that operator still unread and the 64
            // before it in `left`. BalancedRun reads the run to its end, so the next operator has
            // another precedence and starts a new count.
            if (runLength > kLongestRunAsWritten && IsRegroupable(binary->op)) {
                left = BalancedRun(std::move(left), runLength - 1);
                continue;
            }
            Advance();
            SyntaxNode node = NewNode(SyntaxKind::kBinary, left.begin);
            node.op = binary->op;
            // The left side goes first: operands[0] and operands[1] are read by position later,
            // and the node's end is taken from the child adopted last.
            Adopt(node, std::move(left));
            Adopt(node, RightOperand(*binary));
            left = std::move(node);
        }
        --nesting_;
        return left;
    }

    void ExpectEnd() const {
        if (token_.kind != TokenKind::kEnd) FailUnexpected();
    }

    // The end of the last token taken, which excludes the lookahead token and any blanks before
    // it.
    std::size_t Consumed() const { return consumed_; }

private:
    SyntaxNode Operand() {
        if (token_.kind == TokenKind::kNumber) return Number();
        if (token_.kind == TokenKind::kName) return NameOrCall();
        if (token_.Is("(")) return Group(")");
        if (token_.Is("{")) return Group("}");
        // The quote closes as well as opens. After a complete operand it is no binary operator, so
        // the inner expression stops there; where an operand is due it opens a further group.
        if (token_.Is("'")) return Group("'");
        if (token_.Is("-")) return Unary(kNegate);
        if (token_.Is("!")) return Unary(kNot);
        // A leading plus leaves no node in the tree.
        if (Accept("+")) return Expression(kSignPrecedence);
        FailUnexpected();
    }

    SyntaxNode Number() {
        SyntaxNode node = NewNode(SyntaxKind::kNumber, token_.begin);
        node.number = token_.number;
        node.name = ToLower(token_.unit);
        Advance();
        node.end = consumed_;
        return node;
    }

    SyntaxNode Unary(SyntaxOperator op) {
        SyntaxNode node = NewNode(SyntaxKind::kUnary, token_.begin);
        node.op = op;
        Advance();
        Adopt(node, Expression(kSignPrecedence));
        return node;
    }

    // Adds no node: the inner tree's range is widened to take in the brackets, so an enclosing
    // node's range covers them too.
    SyntaxNode Group(std::string_view closer) {
        const std::size_t begin = token_.begin;
        Advance();
        SyntaxNode inner = Expression();
        Expect(closer);
        inner.begin = begin;
        inner.end = consumed_;
        return inner;
    }

    SyntaxNode NameOrCall() {
        SyntaxNode node = NewNode(SyntaxKind::kName, token_.begin);
        node.written = token_.text;
        node.name = ToLower(node.written);
        Advance();
        if (token_.Is("(")) {
            // The token is still "(" here, and both readers rely on that to find where the
            // arguments start.
            if (options_.isReferenceLabel(node.name)) {
                ReadRawArguments(node);
                node.written = text_.substr(node.begin, consumed_ - node.begin);
            } else {
                ReadOperands(node);
            }
        }
        // Replaces the end that Adopt took from the last argument, which lies before the closing
        // parenthesis.
        node.end = consumed_;
        return node;
    }

    void ReadOperands(SyntaxNode& call) {
        call.kind = SyntaxKind::kCall;
        Advance();
        // An empty argument list is allowed here, unlike in a reference, where an empty name
        // throws.
        if (Accept(")")) return;
        do {
            Adopt(call, Expression());
        } while (Accept(","));
        Expect(")");
    }

    /// Node names may hold almost anything, even parentheses of their own, so they bypass the
    /// tokeniser.
    void ReadRawArguments(SyntaxNode& reference) {
        reference.kind = SyntaxKind::kReference;
        std::size_t start = token_.End();
        int depth = 0;
        for (std::size_t at = start; at < text_.size(); ++at) {
            const char character = text_[at];
            // Commas and parentheses count only outside inner parentheses: V(a(1,2),b) gives the
            // names "a(1,2)" and "b".
            if (depth == 0 && (character == ',' || character == ')')) {
                const std::string_view name = TrimBlanks(text_.substr(start, at - start));
                if (name.empty()) throw SyntaxError("Missing name", at);
                reference.arguments.push_back(ToLower(name));
                start = at + 1;
                // The token was left at "(" during the scan, so reading has to restart behind the
                // closing parenthesis.
                if (character == ')') return ResumeAt(start);
            } else {
                depth += (character == '(') - (character == ')');
            }
        }
        throw SyntaxError("Missing \")\"", text_.size());
    }

    static SyntaxNode NewNode(SyntaxKind kind, std::size_t begin) {
        SyntaxNode node;
        node.kind = kind;
        node.begin = begin;
        return node;
    }

    // Every parent-child link is made here, which keeps the height limit in force for the whole
    // tree. Children must be adopted in text order, since the parent's end becomes that of the
    // latest one.
    static void Adopt(SyntaxNode& parent, SyntaxNode child) {
        parent.height = std::max(parent.height, child.height + 1);
        if (parent.height > kMaxSyntaxTreeHeight) throw SyntaxError(kTooDeep, child.begin);
        parent.end = child.end;
        parent.operands.push_back(std::move(child));
    }

    // Sets the end of the consumed text and reads the lookahead token from there. Both change
    // together, so node ends can be taken from `consumed_` right after a token is accepted.
    void ResumeAt(std::size_t position) {
        consumed_ = position;
        token_ = ReadExpressionToken(text_, position, options_.notation);
    }

    void Advance() { ResumeAt(token_.End()); }

    bool Accept(std::string_view symbol) {
        if (!token_.Is(symbol)) return false;
        Advance();
        return true;
    }

    void Expect(std::string_view symbol) {
        if (Accept(symbol)) return;
        throw SyntaxError("Missing \"" + std::string(symbol) + "\"", token_.begin);
    }

    [[noreturn]] void FailUnexpected() const {
        if (token_.kind == TokenKind::kEnd) throw SyntaxError("Missing operand", token_.begin);
        throw SyntaxError("Unexpected \"" + std::string(token_.text) + "\"", token_.begin);
    }

    /// The operand of a binary operator, at which the token stands; ** groups to the right.
    SyntaxNode RightOperand(const BinaryOperator& binary) {
        // One level tighter makes equal operators group to the left: a - b - c is (a - b) - c. For
        // ** the same level lets the recursive call take the next ** as well.
        return Expression(binary.precedence + (binary.op == kPower ? 0 : 1));
    }

    /// A sum or a product of a thousand terms is balanced, so that its height grows with the
    /// logarithm of its length; where a subtraction or a division moves across a bracket, the
    /// operator there is the inverse. `left` holds the first `length` operators of the run,
    /// grouped to the left as written; the rest follow in the text.
    SyntaxNode BalancedRun(SyntaxNode left, std::size_t length) {
        // ops[i] is the operator before terms[i]. Nothing stands before the first term, so ops[0]
        // stays kNone, which counts as direct.
        std::vector<SyntaxNode> terms(length + 1);
        std::vector<SyntaxOperator> ops(length + 1, kNone);
        // The last operator written is the root of `left`, so the terms come off from the back.
        for (std::size_t i = length; i > 0; --i) {
            ops[i] = left.op;
            terms[i] = std::move(left.operands[1]);
            // The inner node lives inside `left`, so it is moved out before `left` is overwritten.
            SyntaxNode inner = std::move(left.operands[0]);
            left = std::move(inner);
        }
        terms[0] = std::move(left);
        // The caller has just matched this token as a binary operator, so the result is not null.
        const int precedence = FindBinaryOperator(token_)->precedence;
        for (const BinaryOperator* binary = FindBinaryOperator(token_);
             binary && binary->precedence == precedence; binary = FindBinaryOperator(token_)) {
            // `binary` points into the constant table and stays valid when the token changes.
            Advance();
            ops.push_back(binary->op);
            terms.push_back(RightOperand(*binary));
        }
        return Balanced(terms, ops, 0, terms.size());
    }

    // Comparisons are left out because (a < b) < c differs from a < (b < c), and ** because it
    // groups to the right.
    static bool IsRegroupable(SyntaxOperator op) {
        constexpr SyntaxOperator kRegroupable[] = {kAdd, kSubtract, kMultiply, kDivide,
                                                   kAnd, kOr,       kXor};
        return std::ranges::find(kRegroupable, op) != std::end(kRegroupable);
    }

    /// True when `op` takes away what the run's first operator of its precedence adds.
    static bool IsInverse(SyntaxOperator op) { return op == kSubtract || op == kDivide; }

    static SyntaxOperator Direct(SyntaxOperator op) {
        if (op == kSubtract) return kAdd;
        if (op == kDivide) return kMultiply;
        return op;
    }

    /// The terms from `begin` to `end` as if the operator before the first were the direct one.
    static SyntaxNode Balanced(std::vector<SyntaxNode>& terms,
                               const std::vector<SyntaxOperator>& ops, std::size_t begin,
                               std::size_t end) {
        // Ranges of two or more split into non-empty halves, so each term is moved out exactly
        // once.
        if (end - begin == 1) return std::move(terms[begin]);
        const std::size_t middle = begin + (end - begin) / 2;
        const SyntaxOperator direct = Direct(ops[middle]);
        const SyntaxOperator join =
            IsInverse(ops[middle]) == IsInverse(ops[begin]) ? direct : InverseOf(direct);
        SyntaxNode node = NewNode(SyntaxKind::kBinary, terms[begin].begin);
        node.op = join;
        Adopt(node, Balanced(terms, ops, begin, middle));
        Adopt(node, Balanced(terms, ops, middle, end));
        return node;
    }

    // The logical operators have no inverse; IsInverse is false for them, so they join by the
    // direct operator.
    static SyntaxOperator InverseOf(SyntaxOperator direct) {
        if (direct == kAdd) return kSubtract;
        if (direct == kMultiply) return kDivide;
        return direct;
    }

    std::string_view text_;
    // Held by reference, so the options must outlive the parser.
    const SyntaxOptions& options_;
    ExpressionToken token_;
    std::size_t consumed_ = 0;
    int nesting_ = 0;
};

}  // namespace

bool IsProbeLabel(std::string_view label) {
    if (!label.starts_with('v') && !label.starts_with('i')) return false;
    const std::string_view pin = label.substr(1);
    // Also true for an empty pin, which accepts plain "v" and "i".
    if (std::ranges::all_of(pin, IsDigit)) return true;
    constexpr std::string_view kPinLetters = "abcdegsx";
    // Letters count after i only: "ib" is a probe label, "vb" is not.
    return label[0] == 'i' && pin.size() == 1 && kPinLetters.find(pin[0]) != std::string_view::npos;
}

SyntaxNode ParseExpression(std::string_view text, const SyntaxOptions& options) {
    Parser parser(text, 0, options);
    SyntaxNode tree = parser.Expression();
    parser.ExpectEnd();
    return tree;
}

SyntaxNode ParseLeadingExpression(std::string_view text, std::size_t& position,
                                  const SyntaxOptions& options) {
    Parser parser(text, position, options);
    SyntaxNode tree = parser.Expression();
    // Set only after success; if parsing throws, the caller's position is unchanged. For "a + b
    // td=1" from 0 it becomes 5, just behind b.
    position = parser.Consumed();
    return tree;
}

}  // namespace vorna
