/// Cuts the text of one file into cards.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/netlist_card.h"

namespace vorna {

/// The cards up to ".end", with comments removed and continuations joined. Every dot card begins
/// with exactly one '.' before its keyword. `firstLine` is the number of the text's first line;
/// the source must outlive the cards.
std::vector<NetlistCard> SplitIntoCards(std::string_view text, int firstLine,
                                        const NetlistSource& source);

enum class DotCard {
    kNone,  ///< An element.
    kUnknown,
    kAc,
    kBackanno,
    kDc,
    kEnd,
    kEndl,
    kEnds,
    kFour,
    kFunc,
    kGlobal,
    kIc,
    kInclude,
    kLib,
    kMark,
    kMeas,
    kModel,
    kNet,
    kNodeset,
    kNoise,
    kOp,
    kOptions,
    kParam,
    kSave,
    kStep,
    kSubckt,
    kTemp,
    kTf,
    kTran,
};

DotCard ClassifyCard(const NetlistCard& card);

/// What follows the keyword of a dot card, without leading blanks.
std::string_view CardArguments(const NetlistCard& card);

}  // namespace vorna
