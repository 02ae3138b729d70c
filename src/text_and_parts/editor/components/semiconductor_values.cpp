/*
 * Supplies the texts that the semiconductor dialogs show, from constant tables and without any
 * state. ModelRatings() chooses the rows of a kind and RatingText() formats each of them from a
 * model. PolarityOfLetter() turns a prefix letter into the polarity that PolarityText() and
 * NoModelsMessage() later put into words.
 */
#include "text_and_parts/editor/components/semiconductor_values.h"

#include <fmt/printf.h>

namespace vorna {
namespace {

using M = StockModel;

constexpr ModelRating kBipolarRatings[] = {
    {"Vceo[V]", &M::voltageRating, ""},
    {"Collector Current[A]", &M::currentRating, ""},
};
// The two zeros read differently: a current of 0 shows dashes, a breakdown voltage of 0 shows "0".
constexpr ModelRating kDiodeRatings[] = {
    {"Average Forward Current[A]:", &M::currentRating, "  --"},
    {"Breakdown Voltage[V]:", &M::voltageRating, "0"},
};
constexpr ModelRating kMosfetRatings[] = {
    {"Vds[V]", &M::voltageRating, ""},
    {"Rds(on)[ohm]", &M::onResistance, ""},
    {"Qgate[C]", &M::gateCharge, ""},
};

struct UnlistedNames {
    std::string_view n;
    std::string_view p;
};

/// In the order of StockModelKind.
constexpr UnlistedNames kUnlisted[] = {{"npn", "pnp"}, {"", ""}, {"njf", "pjf"}, {"nmos", "pmos"}};

}  // namespace

// A JFET falls to the default and has no rating rows.
std::span<const ModelRating> ModelRatings(StockModelKind kind) {
    switch (kind) {
        case StockModelKind::Bipolar: return kBipolarRatings;
        case StockModelKind::Diode: return kDiodeRatings;
        case StockModelKind::Mosfet: return kMosfetRatings;
        default: return {};
    }
}

// The test is for exactly 0, so a tiny rating such as 1e-12 is still printed as a number.
std::string RatingText(const ModelRating& rating, const StockModel& model) {
    const double value = model.*rating.value;
    return value == 0 ? std::string(rating.zeroText) : fmt::sprintf("%g", value);
}

// Case matters: 'n' gives None, as does the '\0' of a component without a letter.
ModelPolarity PolarityOfLetter(char letter) {
    if (letter == 'N') return ModelPolarity::N;
    if (letter == 'P') return ModelPolarity::P;
    return ModelPolarity::None;
}

// The diode is tested first because its field holds the type, listed or not. An unlisted model of
// another kind goes by its polarity, so an N-type JFET reads "njf", and one without a polarity
// gives an empty text.
std::string PolarityText(StockModelKind kind, const StockModel& model, bool listed) {
    if (kind == StockModelKind::Diode) return model.type;
    if (listed) return std::string(PolarityName(kind, model.polarity));
    const UnlistedNames& names = kUnlisted[static_cast<std::size_t>(kind)];
    if (model.polarity == ModelPolarity::None) return {};
    return std::string(model.polarity == ModelPolarity::N ? names.n : names.p);
}

// Anything but P gets the N wording, a polarity of None included. A diode's message does not
// depend on polarity.
std::pair<std::string, std::string> NoModelsMessage(StockModelKind kind, ModelPolarity polarity) {
    const bool p = polarity == ModelPolarity::P;
    switch (kind) {
        case StockModelKind::Bipolar:
            return {p ? "No PNP bipolars found." : "No NPN bipolars found.",
                    "Stock Bipolar Transistor Selection"};
        case StockModelKind::Diode: return {"No Diode Library Found", "Stock Diode Selection"};
        case StockModelKind::Jfet:
            return {p ? "No P-channel JFETS found." : "No N-channel JFETS found.",
                    "Stock JFET Transistor Selection"};
        default:
            return {p ? "No P-channel MOSFETs found." : "No N-channel MOSFETs found.",
                    "Stock MOSFET Selection"};
    }
}

}  // namespace vorna
