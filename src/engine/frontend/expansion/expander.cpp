/*
 * Flattens a netlist by walking its blocks depth first. `ExpandBlock` sends each card either to
 * `AddElements`, which appends finished elements to the deck, or to `ExpandCall`, which opens a
 * scope and walks the called block in turn. The stack `open_` holds the calls from the outermost
 * to the current one, and through it each terminal is also recorded on the pins that it is wired
 * to. Duplicate names are looked for once, after everything has been expanded.
 */
#include "engine/frontend/expansion/expander.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "engine/frontend/cards/element_reader.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/names.h"
#include "engine/frontend/reader/definition_builder.h"

namespace vorna {
namespace {

// `ExpandBlock` and `ExpandCall` call each other, so each level of nesting takes up native stack.
constexpr std::size_t kMaxCallDepth = 200;
/// A few cards can describe more elements than any memory holds.
constexpr std::size_t kMaxDeckSize = 5'000'000;

// Searches from the caller's block outwards, so a local definition hides one of the same name
// further out.
const Block* FindSubcircuit(const std::string& name, const Block& caller) {
    for (const Block* block = &caller; block; block = block->enclosing) {
        const auto found = block->subcircuits.find(name);
        if (found != block->subcircuits.end()) return found->second;
    }
    return nullptr;
}

// Needs the flat node names: two different ports can turn out to be one node only once the
// caller's connections are known. Kinds that are not listed are kept even with their ends joined.
bool IsShorted(const DeckElement& element) {
    using enum DeviceKind;
    constexpr DeviceKind kInertWhenShorted[] = {kResistor, kCapacitor, kNonlinearCapacitor,
                                                kInductor, kDiode,     kFowlerNordheimDiode};
    return std::ranges::count(kInertWhenShorted, element.kind) > 0 &&
           element.nodes[0] == element.nodes[1];
}

class Expander {
public:
    Expander(DeckStorage& storage, ModelResolver& models, Deck& deck)
        : storage_(storage),
          models_(models),
          deck_(deck),
          heedHalt_(storage.context.definition->settings.heedHalt) {}

    void ExpandBlock(const Scope& scope) {
        for (const NetlistCard* card : scope.Body().elements) {
            if (heedHalt_) heedHalt_();
            // Counting the calls too stops a netlist whose nested calls multiply without yielding
            // elements.
            if (deck_.elements.size() + deck_.calls.size() > kMaxDeckSize) {
                card->Fail("The circuit is too large");
            }
            ToLower(card->text[0]) == 'x' ? ExpandCall(*card, scope) : AddElements(*card, scope);
        }
    }

private:
    /// A call that is being expanded.
    struct OpenCall {
        std::size_t index;
        const Block* block;
        // Empty for a port that the caller connects to a node that is no port of its own.
        std::vector<std::optional<std::size_t>> outerPorts;  ///< The caller's port on each port.
    };

    void AddElements(const NetlistCard& card, const Scope& scope) {
        read_.clear();
        ReadElementCard(card, scope, models_, read_);
        for (DeckElement& element : read_) {
            ports_.clear();
            for (std::string& node : element.nodes) {
                // `PortOf` needs the local name, so it has to be asked before the flat name
                // overwrites it.
                ports_.push_back(scope.PortOf(node));
                node = scope.NodeName(node);
            }
            if (IsShorted(element)) {
                deck_.shortedDevices.insert(std::move(element.name));
                continue;
            }
            for (std::size_t terminal = 0; terminal < ports_.size(); ++terminal) {
                // The current size is the index that the element is about to get, so this must
                // come before the `push_back`. Shorted elements never get here and leave no
                // terminals behind.
                AttachToPorts({deck_.elements.size(), terminal}, ports_[terminal]);
            }
            deck_.elements.push_back(std::move(element));
        }
    }

    // Climbs from the innermost call outwards for as long as the node is also a port of the next
    // level. If port 0 of an inner call is wired to port 1 of the outer one, a terminal on it is
    // recorded under both. The loop has no other bound, so the top-level scope must report no
    // ports.
    void AttachToPorts(SubcircuitCall::Terminal terminal, std::optional<std::size_t> port) {
        for (auto call = open_.rbegin(); port; ++call) {
            deck_.calls[call->index].terminals[*port].push_back(terminal);
            port = call->outerPorts[*port];
        }
    }

    void ExpandCall(const NetlistCard& card, const Scope& caller) {
        std::string_view text = card.text;
        const std::vector<std::string_view> words = TakePositionalWords(text);
        if (words.size() < 2) card.Fail("Missing subcircuit name");
        // The words are the call's name, its nodes and the subcircuit's name: "x1 a b amp" has
        // four words and two nodes, and port 0 is connected to `words[1]`.
        const Block& block = FindCallee(ToLower(words.back()), words.size() - 2, card, caller);

        SubcircuitCall call;
        call.name = caller.Prefix() + CallLevelName(words[0]);
        if (!storage_.context.callNames.insert(call.name).second) {
            card.Fail(fmt::format("Duplicate subcircuit call \"{}\"", call.name));
        }
        call.subcircuit = block.name;
        call.parent = open_.empty() ? -1 : static_cast<int>(open_.back().index);
        call.ports = block.ports;
        call.firstElement = deck_.elements.size();
        call.terminals.resize(block.ports.size());

        OpenCall opened{deck_.calls.size(), &block, {}};
        for (std::size_t port = 0; port < block.ports.size(); ++port) {
            const std::string node = ToLower(words[port + 1]);
            call.nodes.push_back(caller.NodeName(node));
            opened.outerPorts.push_back(caller.PortOf(node));
        }
        // This reference stays in use while nested calls add more scopes, so the container must
        // not move its elements as it grows. The name and the nodes are read here, before `call`
        // is moved away.
        const Scope& scope = storage_.scopes.emplace_back(
            block, caller, call.name, call.nodes,
            ReadAssignments(text, card, storage_.context.syntax.notation));
        // Added before its body is expanded, so that it precedes the calls nested in it and keeps
        // the index noted in `opened`.
        deck_.calls.push_back(std::move(call));

        open_.push_back(std::move(opened));
        ExpandBlock(scope);
        // Goes through the index, because nested calls may have made the vector reallocate. By now
        // they have removed their own entries, so the back of `open_` is this call again.
        deck_.calls[open_.back().index].endElement = deck_.elements.size();
        open_.pop_back();
    }

    const Block& FindCallee(const std::string& name, std::size_t nodeCount, const NetlistCard& card,
                            const Scope& caller) const {
        const Block* block = FindSubcircuit(name, caller.Body());
        if (!block) card.Fail(fmt::format("Unknown subcircuit \"{}\"", name));
        // A faulty definition is reported only when something calls it.
        if (block->fault) std::rethrow_exception(block->fault);
        if (nodeCount != block->ports.size()) {
            card.Fail(fmt::format("The subcircuit \"{}\" has {} pins, but the call gives {} nodes",
                                  name, block->ports.size(), nodeCount));
        }
        // Compares blocks rather than names, so a call to a different subcircuit of the same name
        // is allowed.
        if (std::ranges::count(open_, block, &OpenCall::block) > 0) {
            card.Fail(fmt::format("The subcircuit \"{}\" calls itself", name));
        }
        if (open_.size() == kMaxCallDepth) card.Fail("Subcircuits are nested too deeply");
        return *block;
    }

    DeckStorage& storage_;
    ModelResolver& models_;
    Deck& deck_;
    const std::function<void()>& heedHalt_;
    std::vector<OpenCall> open_;
    // Kept between cards to save allocations.
    std::vector<DeckElement> read_;
    std::vector<std::optional<std::size_t>> ports_;
};

/// Sorting the hashes touches memory in order, which a table of a million names does not.
void RefuseDuplicateNames(const std::vector<DeckElement>& elements) {
    std::vector<std::pair<std::size_t, const DeckElement*>> hashed;
    hashed.reserve(elements.size());
    for (const DeckElement& element : elements) {
        hashed.emplace_back(std::hash<std::string>()(element.name), &element);
    }
    // Pairs with equal hashes are ordered by address, which is deck order. The second of two
    // neighbouring twins is therefore the later element, and its card gets the error.
    std::ranges::sort(hashed);
    const auto twin = std::ranges::adjacent_find(hashed, [](const auto& a, const auto& b) {
        return a.first == b.first && a.second->name == b.second->name;
    });
    if (twin == hashed.end()) return;
    const DeckElement& later = *(twin + 1)->second;
    later.parameters.card->Fail(
        fmt::format("Duplicate element name \"{}\"", DisplayInstanceName(later.name)));
}

}  // namespace

void ExpandElements(DeckStorage& storage, ModelResolver& models, Deck& deck) {
    // The storage must already hold the top-level scope as its first one.
    const Scope& topLevel = storage.scopes.front();
    deck.elements.reserve(topLevel.Body().elements.size());
    Expander(storage, models, deck).ExpandBlock(topLevel);
    RefuseDuplicateNames(deck.elements);
}

}  // namespace vorna
