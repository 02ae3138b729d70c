/*
 * Recognises the `.model` cards in stock library text and turns them into records with a
 * manufacturer, a polarity and a few ratings. One table, indexed by kind, supplies file types,
 * rating words and polarity names to both the parser and the lookups. ParseStockModels takes the
 * text one logical line at a time, ModelCardName picks out the models, and ParseCard reads the
 * rest. The text itself is loaded separately, by ReadModelLibraryText.
 */
#include "text_and_parts/library/models/stock_model.h"

#include <span>

#include "base/file.h"
#include "base/keywords.h"
#include "base/library_cipher.h"
#include "base/line_reader.h"
#include "base/number_parse.h"
#include "base/path.h"
#include "base/text.h"

namespace vorna {
namespace {

// Ties a word on the card to the StockModel member that takes its value, so ParseCard needs no
// code of its own for each kind.
struct CatalogueWord {
    std::string_view name;
    double StockModel::*rating;
};

struct ModelDescription {
    LibraryFileType file;
    std::span<const CatalogueWord> words;
    std::string_view nName;
    std::string_view pName;
};

constexpr CatalogueWord kBipolarWords[] = {{"Vceo", &StockModel::voltageRating},
                                           {"IcRating", &StockModel::currentRating}};
constexpr CatalogueWord kDiodeWords[] = {{"Iave", &StockModel::currentRating},
                                         {"Vpk", &StockModel::voltageRating}};
constexpr CatalogueWord kMosfetWords[] = {{"Vds", &StockModel::voltageRating},
                                          {"Ron", &StockModel::onResistance},
                                          {"Qg", &StockModel::gateCharge}};

/// In the order of StockModelKind.
constexpr ModelDescription kDescriptions[] = {
    {{".bjt", "Bjt Files (*.bjt)", "Select Bipolar Transistor DataBase",
      &StandardLibraryPaths::bipolar},
     kBipolarWords,
     "npn",
     "pnp"},
    {{".dio", "Diode Files (*.dio)", "Select Diode DataBase", &StandardLibraryPaths::diode},
     kDiodeWords,
     "",
     ""},
    {{".jft", "JFET Files (*.jft)", "Select JFET Transistor DataBase", &StandardLibraryPaths::jfet},
     {},
     "njf",
     "pjf"},
    {{".mos", "Mosfet Files (*.mos)", "Select Mosfet DataBase", &StandardLibraryPaths::mosfet},
     kMosfetWords,
     "N-chan",
     "P-chan"},
};

const ModelDescription& Describe(StockModelKind kind) {
    // There is no range check: the rows must follow the enum's order, and a new kind needs a row
    // of its own.
    return kDescriptions[static_cast<std::size_t>(kind)];
}

/// What follows the name in `.model name [ako:other] type[(]parameters`.
struct CardBody {
    std::string_view type;
    std::string_view parameters;
};

// Skips `.model` and the name, then an optional `ako:` part. In `ako:Q1 NPN(` the other name
// belongs to the first token; in `ako: Q1 NPN(` that token ends with the colon, so one more is
// read away. Both views point into the card's text, which must outlive them.
CardBody BodyOf(std::string_view card) {
    NextWord(card);
    NextWord(card);
    std::string_view type = ReadSpecToken(card);
    if (HasPrefixNoCase("ako:", type)) {
        if (type.ends_with(':')) ReadSpecToken(card);
        type = ReadSpecToken(card);
    }
    return {type, card};
}

ModelPolarity MosfetPolarity(const CardBody& body) {
    if (HasPrefixNoCase("p", body.type)) return ModelPolarity::P;
    if (HasPrefixNoCase("n", body.type)) return ModelPolarity::N;
    if (!HasPrefixNoCase("vdmos", body.type)) return ModelPolarity::None;
    // A vdmos type doesn't tell the channel, so the parameters decide: `VDMOS(Vds=30 pchan)` is P,
    // and without `pchan` it would be N.
    return ContainsNoCase(body.parameters, "pchan") ? ModelPolarity::P : ModelPolarity::N;
}

ModelPolarity PolarityOf(StockModelKind kind, const CardBody& body) {
    if (kind == StockModelKind::Diode) return ModelPolarity::None;
    if (kind == StockModelKind::Mosfet) return MosfetPolarity(body);
    // For bipolars and JFETs, whatever doesn't contain the P name counts as N. `LPNP` contains
    // `pnp` and is P.
    return ContainsNoCase(body.type, Describe(kind).pName) ? ModelPolarity::P : ModelPolarity::N;
}

StockModel ParseCard(StockModelKind kind, std::string_view name, std::string_view card,
                     Notation notation) {
    const CardBody body = BodyOf(card);
    const auto attribute = [&](std::string_view word) {
        return GetAttributeWord(body.parameters, word).value_or("");
    };
    StockModel model{.name = std::string(name),
                     .line = std::string(card),
                     .manufacturer = attribute("mfg"),
                     .type = attribute("type"),
                     .polarity = PolarityOf(kind, body)};
    for (const CatalogueWord& word : Describe(kind).words) {
        // A MOSFET card with `Vds=30` gets 30 in voltageRating. JFETs have no words, so this loop
        // leaves their ratings alone.
        model.*word.rating = ParseValueWithSuffix(attribute(word.name), notation);
    }
    return model;
}

}  // namespace

const LibraryFileType& StockModelFileType(StockModelKind kind) {
    return Describe(kind).file;
}

std::optional<StockModelKind> StockModelKindOfPath(const fs::path& path) {
    for (std::size_t index = 0; index < std::size(kDescriptions); ++index) {
        if (HasExtension(path, kDescriptions[index].file.extension)) {
            return static_cast<StockModelKind>(index);
        }
    }
    return std::nullopt;
}

std::string_view PolarityName(StockModelKind kind, ModelPolarity polarity) {
    if (polarity == ModelPolarity::None) return {};
    return polarity == ModelPolarity::N ? Describe(kind).nName : Describe(kind).pName;
}

// The name is a view into the caller's text, so it must be copied before that text goes away.
std::optional<std::string_view> ModelCardName(std::string_view line) {
    if (!HasPrefixNoCase(".model", NextWord(line))) return std::nullopt;
    return NextWord(line);
}

std::vector<StockModel> ParseStockModels(StockModelKind kind, std::string_view text,
                                         Notation notation) {
    std::vector<StockModel> models;
    LineReader reader(text);
    while (const auto line = reader.ReadLogicalLine()) {
        if (const auto name = ModelCardName(*line)) {
            // Cards inside subcircuits are taken too, and repeated names give separate entries in
            // file order.
            models.push_back(ParseCard(kind, *name, *line, notation));
        }
    }
    return models;
}

std::optional<std::string> ReadModelLibraryText(const fs::path& path) {
    try {
        std::string text = ReadFile(path);
        // Encrypted and unreadable files look alike to the caller; MergedModels gives up on
        // either.
        if (IsEncryptedLibraryText(text)) return std::nullopt;
        return text;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

}  // namespace vorna
