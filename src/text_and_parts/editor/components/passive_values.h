/// The rules of the passive component dialogs that need no window: which values a stock part sets,
/// how a search for stock parts widens, what a picked part writes into the fields, and what the
/// identity and ferrite-bead displays read.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/notation.h"
#include "text_and_parts/library/parts/part_fields.h"
#include "text_and_parts/library/parts/part_record.h"
#include "text_and_parts/library/parts/stock_part_database.h"

namespace vorna {

using FieldText = std::string PartFields::*;

/// The fields whose values a stock part sets, the first being its main value.
std::span<const FieldText> StockValueFields(PartKind kind);

/// Both read as numbers with suffixes and equal to 1e-10 relative; so are two that read as 0.
bool ParsedValuesEqual(std::string_view a, std::string_view b, Notation notation);

/// Whether the stock values are still those of the part last taken from stock.
bool ReferenceValuesMatch(PartKind kind, const PartFields& fields, const PartFields& reference,
                          Notation notation);

/// The tolerance as a fraction: "5" and "5%" are both 0.05.
double ToleranceFraction(std::string_view text, Notation notation);

/// The searches to make in turn until one finds a part: first near the values typed, then over a
/// wider range, then everything.
std::vector<PartQuery> StockQueries(PartKind kind, const PartFields& fields, Notation notation);

/// The fields with the part's values, manufacturer, part number and type.
PartFields WithStockPart(PartKind kind, PartFields fields, const PartRecord& part,
                         Notation notation);

/// What the labels above the values say: the stock part, or dashes when the values have left it.
struct IdentityTexts {
    std::string manufacturer;
    std::string partNumber;
    std::string type;
};
IdentityTexts IdentityLabels(const PartFields& fields, bool inDoubt);

/// The three figures that the ferrite-bead dialog shows.
struct BeadFigures {
    std::string impedanceAt100MHz;
    std::string peakImpedance;
    std::string peakFrequency;  ///< In MHz.
};
BeadFigures BeadFiguresOf(const PartFields& fields, Notation notation);

}  // namespace vorna
