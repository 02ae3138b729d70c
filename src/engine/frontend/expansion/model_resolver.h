/// Finds the ".model" card that an element names and makes it a model of the deck on first use.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/frontend/deck.h"
#include "engine/frontend/expansion/model_warnings.h"

namespace vorna {

class ModelResolver {
public:
    ModelResolver(Deck& deck, ModelWarnings& warnings, RunLog& log);

    /// Whether the lower-case name is that of a model, or of a set of size bins, in this scope.
    static bool IsDefined(const std::string& name, const Scope& scope);

    /// The model for an element with this lower-case letter, or with the user's consent the default
    /// model. The element's `l` and `w` choose among size bins.
    const DeckModel& ResolveModelCard(const std::string& name, char letter,
                                      const ParameterList& element);

    /// The parameterless model of an A or chip element.
    const DeckModel& BuiltIn(const std::string& name, DeviceKind kind);

    /// Gives a parameter of a top-level model, or of all its bins, the value of the present step.
    void Override(const std::string& name, ParameterList parameter);

private:
    /// A ".model" card with the scope in which its expressions are evaluated.
    using Place = std::pair<const NetlistCard*, const Scope*>;

    struct SizeLimits {
        double lmin = 0, lmax = 1, wmin = 0, wmax = 1;
    };

    struct Definition {
        DeckModel model;
        int level = 1;
        SizeLimits limits;
        bool usable = false;
        const DeckModel* inDeck = nullptr;
    };

    static std::optional<Place> FindCard(const std::string& name, const Scope& scope);
    Definition& Define(Place place, int akoDepth = 0);
    void Inherit(Definition& definition, ParameterCursor& cursor, int akoDepth);
    static void ReadOwnParameters(Definition& definition, ParameterCursor& cursor);
    void ChooseDevice(Definition& definition, const NetlistCard& card);
    Definition* ChooseBin(const std::string& name, const Scope& home, const ParameterList& element);
    const DeckModel& StandIn(const std::string& name, char letter, const std::string& reason,
                             const NetlistCard& user);
    const DeckModel& Parameterless(const std::string& name, DeviceKind kind, std::string_view type);

    Deck& deck_;
    ModelWarnings& warnings_;
    RunLog& log_;
    std::map<Place, Definition> definitions_;
    std::map<std::pair<std::string, DeviceKind>, const DeckModel*> parameterless_;
    std::vector<std::pair<std::string, ParameterList>> overrides_;
};

}  // namespace vorna
