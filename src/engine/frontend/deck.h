/// The flat deck: one step of a netlist with its includes read, its subcircuits expanded and its
/// dot cards parsed. All names are in the form that names.h describes.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "engine/frontend/analysis_cards.h"
#include "engine/frontend/device_kind.h"
#include "engine/frontend/netlist_card.h"
#include "engine/frontend/parameter_cursor.h"

namespace vorna {

/// The "name=value" words of an element or a model, still to be bound to the device's table.
struct ParameterList {
    std::string text;
    const NetlistCard* card = nullptr;
    const Scope* scope = nullptr;

    ParameterCursor Cursor() const { return {text, *card, *scope}; }
};

/// A model that some element uses.
struct DeckModel {
    std::string name;  ///< For A and chip elements, the kind or chip that they name.
    DeviceKind kind = DeviceKind::kResistor;
    /// The type word ("npn", "pmos", "vswitch"): a flag to set first, if the model's table has it.
    std::string type;
    /// To be applied in order: those of the "ako:" ancestors come first. "level" is left out.
    std::vector<ParameterList> parameters;
};

struct DeckElement {
    std::string name;
    DeviceKind kind = DeviceKind::kResistor;
    /// Q always has four, vdmos three, Y two, and P its n near ends followed by its n far ends.
    std::vector<std::string> nodes;
    const DeckModel* model = nullptr;  ///< Null when the element names none.
    /// Positional values come first, under the names resistance, capacitance, inductance, dc,
    /// gain, control, area, and for K inductor1, inductor2 and k (one element per pair).
    ParameterList parameters;
};

struct SubcircuitCall {
    std::string name;  ///< "u1" or "u1:x2"
    std::string subcircuit;
    int parent = -1;                 ///< Index of the enclosing call; -1 at the top level.
    std::vector<std::string> ports;  ///< The pin names of the definition.
    std::vector<std::string> nodes;  ///< What each port is connected to.
    /// The elements inside, those of nested calls included, are [firstElement, endElement).
    std::size_t firstElement = 0;
    std::size_t endElement = 0;
    /// Per port, every terminal inside that is wired to it: their currents add up to the pin's.
    struct Terminal {
        std::size_t element;
        std::size_t index;
    };
    std::vector<std::vector<Terminal>> terminals;
};

/// One item of an ".options" card. A flag has neither a number nor a word.
struct DeckOption {
    std::string name;
    std::optional<double> number;
    std::string word;  ///< "gear" of method=gear.
    const NetlistCard* card = nullptr;
};

/// V(node)=value or I(inductor)=value of an ".ic" or ".nodeset" card.
struct InitialValue {
    bool isCurrent = false;
    std::string name;
    double value = 0;
    const NetlistCard* card = nullptr;
};

/// A top-level ".func" as it was written, for expressions that are evaluated on the results.
struct DeckFunction {
    std::string name;  ///< In lower case, as are the arguments.
    std::vector<std::string> arguments;
    std::string body;
};

struct Deck {
    std::string title;
    std::vector<DeckElement> elements;
    std::deque<DeckModel> models;
    std::vector<SubcircuitCall> calls;  ///< A call comes before those nested in it.

    /// In card order, so that the later of two wins. ".temp" and a stepped temperature arrive as
    /// the option "temp"; "list" has been acted on and is left out.
    std::vector<DeckOption> options;

    std::optional<AnalysisCard> analysis;  ///< OpCard only when there is no other analysis.
    bool logOperatingPoint = false;        ///< There is an ".op" card.
    std::optional<NetworkCard> network;

    std::vector<InitialValue> initialConditions;
    std::vector<InitialValue> nodesets;

    /// Lower-case result names or patterns with * and ?, such as "v(out)"; empty saves everything.
    std::vector<std::string> saves;
    bool askWhatToSave = false;  ///< ".save dialogbox"
    bool backannotate = false;

    /// Whole cards, starting with ".meas" or ".four", with their {expressions} replaced by numbers
    /// where they depend on parameters only.
    std::vector<std::string> measurements;
    std::vector<std::string> fourierCards;

    std::unordered_set<std::string, HashNoCase, EqualNoCase> shortedDevices;
    /// True for a two-terminal element that was left out because both its ends are one node. Case
    /// doesn't matter.
    bool IsShortedDevice(std::string_view name) const { return shortedDevices.contains(name); }

    /// The value of a top-level parameter, by its lower-case name.
    std::optional<double> ParameterValue(const std::string& name) const;

    /// The functions of the top level; those of a subcircuit are local to it.
    std::vector<DeckFunction> Functions() const;

    /// Whether a value read so far depends on "temp", and so would not follow a DC sweep of the
    /// temperature. Ask after the parameter lists have been read.
    bool ParametersUseTemperature() const;

    /// Owns the cards and scopes that the members above point to.
    std::shared_ptr<const class DeckStorage> storage;
};

}  // namespace vorna
