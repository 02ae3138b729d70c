/// The rules of the semiconductor component dialogs that need no window: the ratings that each
/// kind shows and how, and the polarity that a device's prefix asks for.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "text_and_parts/library/models/stock_model.h"

namespace vorna {

struct ModelRating {
    std::string_view label;
    double StockModel::*value;
    std::string_view zeroText;  ///< Shown for a rating of 0.
};

std::span<const ModelRating> ModelRatings(StockModelKind kind);

/// "%g" of the rating, or its text for 0.
std::string RatingText(const ModelRating& rating, const StockModel& model);

/// 'N' and 'P' ask for that polarity; anything else for none.
ModelPolarity PolarityOfLetter(char letter);

/// The polarity field: a diode's type; of a model that the library does not hold, "npn", "njf",
/// "nmos" and so on as its prefix asks.
std::string PolarityText(StockModelKind kind, const StockModel& model, bool listed);

/// The text and title of the box that says that the library offers nothing.
std::pair<std::string, std::string> NoModelsMessage(StockModelKind kind, ModelPolarity polarity);

}  // namespace vorna
