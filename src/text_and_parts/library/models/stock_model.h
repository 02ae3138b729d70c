/// The `.model` cards of the text libraries (.bjt, .dio, .jft, .mos) and their catalogue words.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/notation.h"
#include "text_and_parts/library/library_file_type.h"

namespace vorna {

enum class StockModelKind { Bipolar, Diode, Jfet, Mosfet };

/// As a filter, None lets every model pass.
enum class ModelPolarity { None, N, P };

/// A rating that the card lacks, or that its kind does not have, is 0.
struct StockModel {
    std::string name;
    std::string line;  ///< The whole card, its continuation lines joined.
    std::string manufacturer;
    std::string type;  ///< Of a diode: "silicon", "Schottky", "zener", "varactor" or "LED".
    ModelPolarity polarity = ModelPolarity::None;
    double voltageRating = 0;  ///< Vceo, Vpk or Vds.
    double currentRating = 0;  ///< IcRating or Iave.
    double onResistance = 0;
    double gateCharge = 0;
};

const LibraryFileType& StockModelFileType(StockModelKind kind);

/// The kind of library that the file's extension stands for.
std::optional<StockModelKind> StockModelKindOfPath(const std::filesystem::path& path);

/// "npn", "pjf", "N-chan" and so on, as lists show it; empty for no polarity.
std::string_view PolarityName(StockModelKind kind, ModelPolarity polarity);

/// The name that a logical line gives its model; nothing when it is no `.model` card.
std::optional<std::string_view> ModelCardName(std::string_view line);

/// The models of a library in their order; all other text is passed over.
std::vector<StockModel> ParseStockModels(StockModelKind kind, std::string_view text,
                                         Notation notation);

/// The text of a library file; nothing when it can't be read or is enciphered.
std::optional<std::string> ReadModelLibraryText(const std::filesystem::path& path);

}  // namespace vorna
