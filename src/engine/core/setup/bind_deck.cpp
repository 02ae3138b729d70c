/*
 * Turns each element of a deck into a device instance, its terminal nodes and its parameter
 * values. `BindDeck` reserves room by device kind, then passes the elements one by one, in deck
 * order, to a single `DeckBinder`. The binder lives for the whole loop because it remembers which
 * models exist and which model cards have been read. A model is created and read when the first
 * element that uses it is bound, so a model that no element names is not read here. A faulty
 * element fails through its card or cursor, while a faulty model parameter is logged and reading
 * goes on.
 */
#include "engine/core/setup/bind_deck.h"

#include <map>
#include <set>

#include "engine/core/device/param_value.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {
namespace {

class DeckBinder {
public:
    explicit DeckBinder(Circuit& circuit) : circuit_(circuit) {}

    // The name is checked before anything is created, and the terminals are set before the
    // parameters are read.
    InstanceRef Bind(const DeckElement& element) {
        const NetlistCard& card = *element.parameters.card;
        if (circuit_.devices.FindDevice(element.name)) {
            card.Fail(
                fmt::sprintf("Multiple instances of \"%s\"", DisplayInstanceName(element.name)));
        }
        // `ModelOf` runs before `CreateInstance` is entered, so the device of this kind and its
        // model exist by then.
        const InstanceRef instance =
            circuit_.devices.CreateInstance(element.kind, ModelOf(element), element.name);
        if (const size_t most = instance.device->MostTerminals(); element.nodes.size() > most) {
            card.Fail(fmt::sprintf("This element can have at most %d nodes", most));
        }
        // The buffer is cleared and not remade, so its storage serves every element.
        terminals_.clear();
        for (const std::string& node : element.nodes)
            terminals_.push_back(circuit_.nodes.FindOrAdd(node));
        instance.device->SetTerminals(instance.index, terminals_);
        const bool takesBareValue = element.kind == DeviceKind::kVoltageSource ||
                                    element.kind == DeviceKind::kCurrentSource;
        ReadInstanceParams(instance, element.parameters.Cursor(), takesBareValue);
        return instance;
    }

private:
    // The kind is part of the key, so one definition used by elements of two kinds gives two
    // models. `model` refers to the map's own entry: it starts as null, and assigning it is what
    // lets the next element find the model.
    ModelHead& ModelOf(const DeckElement& element) {
        ModelHead*& model = models_[{element.kind, element.model}];
        if (model) return *model;
        DeviceDescriptor& device = circuit_.devices.Use(element.kind);
        model = &device.AddModel(element.model ? element.model->name : "");
        if (element.model) ReadModel(device, *model, *element.model);
        return *model;
    }

    void ReadModel(DeviceDescriptor& device, ModelHead& model, const DeckModel& definition) {
        // The type word of the definition is itself handed over as a parameter, with the value 1,
        // before the parameters from the cards.
        ParamValue set(1, circuit_.log);
        device.SetModelParam(model, definition.type, set);
        for (const ParameterList& list : definition.parameters) {
            // An "ako:" model, and a model in each instance of a subcircuit, reads the words of
            // one card again: what is wrong with them has been said.
            RunLog quiet;
            // `emplace` reports true only the first time this text of this card is met. The choice
            // of log affects unknown words alone; a refused parameter goes to the circuit's log.
            RunLog& wordLog =
                readLists_.emplace(list.card, list.text).second ? circuit_.log : quiet;
            for (ParameterCursor cursor = list.Cursor(); !cursor.AtEnd();) {
                const std::string name = cursor.Name();
                ParamValue value(cursor, circuit_.log);
                switch (device.SetModelParam(model, name, value)) {
                    case ParamStatus::Taken: break;
                    case ParamStatus::Unknown: cursor.IgnoreUnknownModelWord(name, wordLog); break;
                    case ParamStatus::Refused: {
                        // Not even the words of an enciphered card are shown.
                        const std::string_view shown =
                            list.card->source->enciphered ? "..." : std::string_view(name);
                        circuit_.log.LogErrorPrintf(
                            "%s\n", list.card->Describe(
                                        fmt::sprintf("model \"%s\", no such input parameter \"%s\"",
                                                     model.name, shown)));
                    }
                }
            }
        }
    }

    /// A source's value may stand once without a name anywhere among its parameters; it is the
    /// DC value unless a "dc" comes before it, and one that comes after it wins too.
    void ReadInstanceParams(const InstanceRef& instance, ParameterCursor cursor,
                            bool takesBareValue) {
        bool dcNamed = false;
        while (!cursor.AtEnd()) {
            if (takesBareValue && cursor.AtNumber()) {
                // Only one bare number is accepted. After this a second one is read as a name
                // below.
                takesBareValue = false;
                ParamValue value(cursor, circuit_.log);
                if (dcNamed) {
                    // The value is dropped, but it must still be read to move the cursor past it.
                    // With "dc 3 5" the 5 is skipped here and the DC value stays 3; with "5 dc 3"
                    // the 5 is set first and the 3 then replaces it.
                    value.Number();
                } else {
                    instance.device->SetInstanceParam(instance.index, "dc", value);
                }
                continue;
            }
            const std::string name = cursor.Name();
            dcNamed = dcNamed || name == "dc";
            ParamValue value(cursor, circuit_.log);
            switch (instance.device->SetInstanceParam(instance.index, name, value)) {
                case ParamStatus::Taken: break;
                case ParamStatus::Unknown:
                    cursor.Fail(fmt::sprintf("Unknown parameter \"%s\"", name));
                case ParamStatus::Refused:
                    // A refusal has two causes, and the value itself tells whether its count was
                    // the trouble.
                    if (value.WrongCount()) {
                        cursor.Fail(fmt::sprintf("Wrong number of values for \"%s\"", name));
                    }
                    cursor.Fail(fmt::sprintf("No such parameter on this device: \"%s\"", name));
            }
        }
    }

    Circuit& circuit_;
    std::vector<Node> terminals_;  ///< of the element at hand
    /// Elements that name no model share a default one, under the null definition.
    std::map<std::pair<DeviceKind, const DeckModel*>, ModelHead*> models_;
    // The text is part of the key, so two different lists from one card are each reported once.
    std::set<std::pair<const NetlistCard*, std::string>> readLists_;  ///< of model cards
};

}  // namespace

void BindDeck(Circuit& circuit, std::vector<DeckElement> elements) {
    // The elements are counted by kind first so that each device can reserve its instances in one
    // go.
    std::map<DeviceKind, int> counts;
    for (const DeckElement& element : elements) ++counts[element.kind];
    for (const auto& [kind, count] : counts) circuit.devices.Use(kind).ReserveInstances(count);
    circuit.devices.ReserveInstances(elements.size());

    // Only subcircuit calls need to get from an element to its instance. The entries are pushed in
    // element order, so `elementInstances[i]` belongs to `elements[i]`.
    const bool pinsNeedInstances = !circuit.deck.calls.empty();
    if (pinsNeedInstances) circuit.elementInstances.reserve(elements.size());
    DeckBinder binder(circuit);
    for (const DeckElement& element : elements) {
        circuit.PollHalt();
        const InstanceRef instance = binder.Bind(element);
        if (pinsNeedInstances) circuit.elementInstances.push_back(instance);
    }
}

}  // namespace vorna::VORNA_SOLVER
