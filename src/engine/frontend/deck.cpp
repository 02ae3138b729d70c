#include "engine/frontend/deck.h"

#include "engine/frontend/expansion/scope.h"

namespace vorna {

std::optional<double> Deck::ParameterValue(const std::string& name) const {
    return storage->scopes.front().Parameter(name);
}

bool Deck::ParametersUseTemperature() const {
    return storage->context.temperatureUsed;
}

}  // namespace vorna
