#include "engine/frontend/cards/element_reader.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/number_parse.h"
#include "base/text.h"
#include "engine/frontend/cards/polynomial.h"
#include "engine/frontend/expansion/model_resolver.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/names.h"
#include "engine/frontend/reader/words.h"

namespace vorna {
namespace {

using enum DeviceKind;

constexpr char kChipLetter = '\xC5';
constexpr std::size_t kSpecialFunctionPins = 8;
constexpr std::size_t kChipPins = 16;
constexpr std::size_t kMaxCoupledInductors = 1000;
constexpr std::size_t kMaxPolynomialCoefficients = 1000;

/// Whether a word after an element's nodes can only be a value or a flag, and no model's name.
bool IsValueOrFlag(std::string_view word) {
    return word[0] == '{' || word[0] == '\'' || word == "off" || ParseDouble(word);
}

class ElementReader {
public:
    ElementReader(const NetlistCard& card, const Scope& scope, ModelResolver& models)
        : cursor_(card.text, card, scope),
          scope_(scope),
          models_(models),
          letter_(ToLower(card.text[0])) {
        element_.parameters = {{}, &card, &scope};
    }

    void ReadInto(std::vector<DeckElement>& elements) {
        element_.name = scope_.Prefix() + CanonicalElementName(cursor_.NodeWord());
        if (letter_ == 'k') return ReadCouplings(elements);
        ReadPositionalWords();
        element_.parameters.text += SkipEquals(cursor_.Unread());
        elements.push_back(std::move(element_));
    }

private:
    void ReadPositionalWords() {
        switch (letter_) {
            case 'r': return ReadPassive(kResistor, "resistance");
            case 'c': return ReadCapacitor();
            case 'l': return ReadPassive(kInductor, "inductance");
            case 'v': return ReadIndependentSource(kVoltageSource);
            case 'i': return ReadIndependentSource(kCurrentSource);
            case 'e': return ReadControlledSource(kVcvs);
            case 'g': return ReadControlledSource(kVccs);
            case 'f': return ReadControlledSource(kCccs);
            case 'h': return ReadControlledSource(kCcvs);
            case 'b': return ReadNodesOf(kBehavioralSource, 2);
            case 't': return ReadNodesOf(kLosslessLine, 4);
            case 'd': return ReadSemiconductor(2);
            case 'j':
            case 'z': return ReadSemiconductor(3);
            case 'q': return ReadBipolar();
            case 'm': return ReadMosfet();
            case 's':
            case 'o': return ReadNodesAndModel(4, 4);
            case 'u': return ReadNodesAndModel(3, 3);
            case 'w': return ReadCurrentSwitch();
            case 'y':
            case 'p': return ReadLineOverGround();
            case 'a': return ReadBuiltIn(kSpecialFunction, kSpecialFunctionPins);
            case kChipLetter: return ReadBuiltIn(kChip, kChipPins);
            default: cursor_.Fail("Unknown kind of element");
        }
    }

    void ReadNodes(std::size_t count) {
        element_.nodes.reserve(element_.nodes.size() + count);
        while (count-- > 0) element_.nodes.push_back(ToLower(cursor_.NodeWord()));
    }

    void ReadNodesOf(DeviceKind kind, std::size_t count) {
        element_.kind = kind;
        ReadNodes(count);
    }

    /// Gives the word that comes next the name of a parameter.
    void NameNextWord(std::string_view name) {
        element_.parameters.text.append(name).append("=").append(cursor_.RawWord()) += ' ';
    }

    void NameNextNumber(std::string_view name) {
        if (cursor_.AtNumber()) NameNextWord(name);
    }

    void ReadModel() {
        const std::string name = ToLower(cursor_.NodeWord());
        const ParameterList rest{std::string(cursor_.Rest()), &cursor_.Card(), &scope_};
        element_.model = &models_.ResolveModelCard(name, letter_, rest);
        element_.kind = element_.model->kind;
    }

    bool AtDefinedModel() const {
        return ModelResolver::IsDefined(cursor_.PeekName(), scope_) && !cursor_.AtAssignment();
    }

    /// How many nodes come before the model: the most after which a defined model follows, else the
    /// most after which anything follows that could be a model's name.
    std::size_t CountNodes(std::size_t fewest, std::size_t most) const {
        std::optional<std::size_t> defined, plausible;
        ParameterCursor ahead = cursor_;
        for (std::size_t count = 0; count <= most; ++count) {
            if (ahead.AtEnd() || ahead.AtAssignment()) break;
            const std::string word = ToLower(ahead.RawWord());
            if (count < fewest) continue;
            if (ModelResolver::IsDefined(word, scope_)) defined = count;
            if (!IsValueOrFlag(word)) plausible = count;
        }
        if (!defined && !plausible) cursor_.Fail("Missing node or model");
        return defined ? *defined : *plausible;
    }

    void ReadNodesAndModel(std::size_t fewest, std::size_t most) {
        ReadNodes(fewest == most ? most : CountNodes(fewest, most));
        ReadModel();
    }

    /// Whether a word that is neither a number nor followed by "=" names a parameter of the device.
    bool IsDeviceParameter(const std::string& word) const {
        const auto& isParameter = scope_.Context().definition->settings.isInstanceParameter;
        return word == "q" || word == "flux" || (isParameter && isParameter(element_.kind, word));
    }

    void ReadPassive(DeviceKind kind, std::string_view valueName) {
        ReadNodesOf(kind, 2);
        const bool takesModel = kind != kInductor;
        if (!cursor_.AtEnd() && !cursor_.AtNumber() && !cursor_.AtAssignment()) {
            const std::string word = cursor_.PeekName();
            if (takesModel && AtDefinedModel()) {
                ReadModel();
            } else if (scope_.Parameter(word)) {
                return NameNextWord(valueName);
            } else if (takesModel && !IsDeviceParameter(word)) {
                ReadModel();
            }
        }
        // "R1 a b r=1k" names the value by the element's letter.
        if (cursor_.Accept({&letter_, 1}) || cursor_.AtNumber()) NameNextWord(valueName);
        if (takesModel && !element_.model && !cursor_.AtEnd() && AtDefinedModel()) ReadModel();
    }

    void ReadCapacitor() {
        ReadPassive(kCapacitor, "capacitance");
        for (ParameterCursor ahead = cursor_; !ahead.AtEnd();) {
            if (ahead.Name() != "q") continue;
            if (element_.model) cursor_.Fail("A capacitor with a charge expression takes no model");
            element_.kind = kNonlinearCapacitor;
        }
    }

    /// A number among a source's parameters is its dc value, which the binding takes wherever it
    /// stands; a parameter's name stands for that value only as the last word.
    void ReadIndependentSource(DeviceKind kind) {
        ReadNodesOf(kind, 2);
        if (!cursor_.AtEnd() && !cursor_.AtNumber() && IsLastWord() &&
            scope_.Parameter(cursor_.PeekName())) {
            NameNextWord("dc");
        }
    }

    bool IsLastWord() const {
        ParameterCursor ahead = cursor_;
        ahead.Name();
        return ahead.AtEnd();
    }

    void ReadControlledSource(DeviceKind kind) {
        ReadNodesOf(kind, 2);
        const bool byVoltage = kind == kVcvs || kind == kVccs;
        if (AtPolynomial()) {
            BecomeBehavioral(ReadPolynomial(byVoltage) + " ");
        } else if (byVoltage && AtValueExpression()) {
            cursor_.Name();
            BecomeBehavioral({});
        } else {
            byVoltage ? ReadNodes(2) : NameNextWord("control");
            NameNextNumber("gain");
        }
    }

    bool AtPolynomial() const {
        ParameterCursor ahead = cursor_;
        return ahead.Accept("poly") && ahead.AtNumber();
    }

    /// "value" may also be the name of a node.
    bool AtValueExpression() const {
        ParameterCursor ahead = cursor_;
        return ahead.Accept("value") && (cursor_.AtAssignment() || ahead.Rest().starts_with('{'));
    }

    void BecomeBehavioral(const std::string& expression) {
        const bool drivesVoltage = element_.kind == kVcvs || element_.kind == kCcvs;
        element_.kind = kBehavioralSource;
        element_.parameters.text = (drivesVoltage ? "v=" : "i=") + expression;
    }

    std::string ReadPolynomial(bool byVoltage) {
        cursor_.Name();
        const int dimension = cursor_.Integer();
        if (dimension < 1) cursor_.Fail("The dimension of a polynomial must be positive");
        std::vector<std::string> terms;
        for (int term = 0; term < dimension; ++term) {
            const std::string_view first = cursor_.NodeWord();
            terms.push_back(byVoltage ? fmt::format("v({},{})", first, cursor_.NodeWord())
                                      : fmt::format("i({})", first));
        }
        const std::vector<double> coefficients = cursor_.Vector();
        if (coefficients.empty()) cursor_.Fail("Missing polynomial coefficients");
        if (coefficients.size() > kMaxPolynomialCoefficients) cursor_.Fail("Too many coefficients");
        return PolynomialText(terms, coefficients);
    }

    void ReadSemiconductor(std::size_t nodeCount) {
        ReadNodesAndModel(nodeCount, nodeCount);
        NameNextNumber("area");
    }

    void ReadBipolar() {
        ReadNodesAndModel(3, 4);
        NameNextNumber("area");
        element_.nodes.resize(4, std::string(kGroundNode));
        std::string& substrate = element_.nodes[3];
        if (substrate.size() > 2 && substrate.starts_with('[') && substrate.ends_with(']')) {
            substrate = substrate.substr(1, substrate.size() - 2);
        }
    }

    void ReadMosfet() {
        ReadNodesAndModel(3, scope_.Context().definition->settings.mosfetTerminalCount);
        const std::size_t count = element_.nodes.size();
        if (count < 4 && element_.kind != kVdmos) cursor_.Fail("Missing bulk node");
        if (count > 4 && element_.kind != kB3soi) cursor_.Fail("Too many nodes for this model");
        if (element_.kind == kVdmos) element_.nodes.resize(3);
    }

    void ReadCurrentSwitch() {
        ReadNodes(2);
        NameNextWord("control");
        ReadModel();
    }

    /// "a1 .. an 0 b1 .. bn 0 model", or for Y also "a b model".
    void ReadLineOverGround() {
        ReadNodesAndModel(2, letter_ == 'y' ? 4 : cursor_.Rest().size());
        std::vector<std::string>& nodes = element_.nodes;
        if (letter_ == 'y' && nodes.size() == 2) return;
        if (nodes.size() < 4 || nodes.size() % 2 != 0) cursor_.Fail("Wrong number of nodes");
        for (const std::size_t reference : {nodes.size() - 1, nodes.size() / 2 - 1}) {
            if (scope_.NodeName(nodes[reference]) != kGroundNode) {
                cursor_.Fail("The reference nodes of this line must be ground");
            }
            nodes.erase(nodes.begin() + reference);
        }
    }

    /// The kind of a special function is named exactly, that of a chip in any case.
    void ReadBuiltIn(DeviceKind kind, std::size_t pinCount) {
        ReadNodesOf(kind, pinCount);
        const std::string_view name = cursor_.NodeWord();
        element_.model = &models_.BuiltIn(kind == kChip ? ToLower(name) : std::string(name), kind);
    }

    void ReadCouplings(std::vector<DeckElement>& elements) {
        std::vector<std::string_view> inductors;
        while (!cursor_.AtEnd() && !cursor_.AtNumber() && !cursor_.AtAssignment()) {
            inductors.push_back(cursor_.NodeWord());
        }
        if (inductors.size() < 2) cursor_.Fail("A coupling needs at least two inductors");
        if (inductors.size() > kMaxCoupledInductors) cursor_.Fail("Too many inductors");
        NameNextNumber("k");
        element_.kind = kMutualInductor;
        int pairNumber = 0;
        for (auto first = inductors.begin(); first != inductors.end(); ++first) {
            for (auto second = first + 1; second != inductors.end(); ++second) {
                DeckElement& pair = elements.emplace_back(element_);
                if (++pairNumber > 1) pair.name += fmt::format("#{}", pairNumber);
                pair.parameters.text =
                    fmt::format("inductor1={} inductor2={} {}{}", *first, *second,
                                element_.parameters.text, cursor_.Rest());
            }
        }
    }

    ParameterCursor cursor_;
    const Scope& scope_;
    ModelResolver& models_;
    const char letter_;
    DeckElement element_;
};

}  // namespace

void ReadElementCard(const NetlistCard& card, const Scope& scope, ModelResolver& models,
                     std::vector<DeckElement>& elements) {
    ElementReader(card, scope, models).ReadInto(elements);
}

}  // namespace vorna
