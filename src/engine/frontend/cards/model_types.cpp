#include "engine/frontend/cards/model_types.h"

#include <algorithm>

namespace vorna {
namespace {

using enum DeviceKind;

struct ModelType {
    std::string_view word;
    char letter;
    DeviceKind kind;
};

// The first type of each letter is its default.
constexpr ModelType kTypes[] = {
    {"res", 'r', kResistor},
    {"cap", 'c', kCapacitor},
    {"d", 'd', kDiode},
    {"npn", 'q', kBipolar},
    {"pnp", 'q', kBipolar},
    {"lnpn", 'q', kBipolar},
    {"lpnp", 'q', kBipolar},
    {"njf", 'j', kJfet},
    {"pjf", 'j', kJfet},
    {"nmf", 'z', kMesfet},
    {"pmf", 'z', kMesfet},
    {"nmos", 'm', kMos1},
    {"pmos", 'm', kMos1},
    {"vdmos", 'm', kVdmos},
    {"sw", 's', kVoltageSwitch},
    {"vswitch", 's', kVoltageSwitch},
    {"csw", 'w', kCurrentSwitch},
    {"iswitch", 'w', kCurrentSwitch},
    {"urc", 'u', kUniformRcLine},
    {"ltra", 'o', kLossyLine},
    {"txl", 'y', kSingleLossyLine},
    {"cpl", 'p', kCoupledLines},
};

const ModelType* FindType(std::string_view word) {
    const ModelType* type = std::ranges::find(kTypes, word, &ModelType::word);
    return type == std::end(kTypes) ? nullptr : type;
}

std::optional<DeviceKind> MosfetOfLevel(int level) {
    switch (level) {
        case 0:
        case 1: return kMos1;
        case 2: return kMos2;
        case 3: return kMos3;
        case 4: return kBsim1;
        case 5: return kBsim2;
        case 6: return kMos6;
        case 7:
        case 8:
        case 49: return kBsim3;
        case 9: return kB3soi;
        case 12: return kEkv;
        case 14:
        case 54: return kBsim4;
        default: return std::nullopt;
    }
}

}  // namespace

bool IsModelType(std::string_view type) {
    return FindType(type) != nullptr;
}

std::optional<DeviceKind> LookupModelType(std::string_view type, int level) {
    const ModelType* found = FindType(type);
    if (!found) return std::nullopt;
    if (found->kind == kMos1) return MosfetOfLevel(level);
    if ((type == "npn" || type == "pnp") && (level == 4 || level == 9)) return kVbic;
    if (type == "d" && level == 2) return kFowlerNordheimDiode;
    if (type == "sw" && level == 2) return kCurrentLimitSwitch;
    return found->kind;
}

char ElementLetterOfType(std::string_view type) {
    const ModelType* found = FindType(type);
    return found ? found->letter : '\0';
}

std::string_view DefaultModelType(char elementLetter) {
    const ModelType* type = std::ranges::find(kTypes, elementLetter, &ModelType::letter);
    return type == std::end(kTypes) ? std::string_view() : type->word;
}

}  // namespace vorna
