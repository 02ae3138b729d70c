/// Parts that several tests use.
#pragma once

#include <vector>

#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

using Parts = std::vector<PartRecord>;

// The tolerance is fixed at 1 percent, which the expected archive bytes and the query cases rely
// on. Fields not named here keep their defaults, so equal arguments give equal records.
inline PartRecord StockResistor(std::string maker, std::string number, float ohms,
                                float watts = 0.25f) {
    return {.manufacturer = maker,
            .partNumber = number,
            .value = ohms,
            .powerRating = watts,
            .tolerance = 0.01f};
}

inline std::vector<std::string> NumbersOf(const Parts& parts) {
    std::vector<std::string> numbers;
    for (const PartRecord& part : parts) numbers.push_back(part.partNumber);
    return numbers;
}

}  // namespace vorna
