/*
 * Finds the parts of one kind that fit a query and puts them in order. Query fills records_
 * through Load when it is empty and passes them to SelectParts, which filters with Fits and sorts
 * by Rank, then by CompareWorseFirst. An empty records_ is the sign that loading is due, so Reset
 * needs only to clear it.
 */
#include "text_and_parts/library/parts/stock_part_database.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/file.h"
#include "base/numeric.h"
#include "base/sort.h"
#include "text_and_parts/library/parts/part_archive.h"
#include "text_and_parts/library/parts/part_description.h"
#include "text_and_parts/library/stock_library_host.h"

namespace vorna {
namespace {

using Ratings = std::span<const PartRating>;

// There is no test for 0 here: the rule that a 0 sets no limit rests on IsClearlyLess. A rating
// for which higher is better fails below its limit, any other fails above it.
bool Fits(const PartRecord& part, const PartQuery& query, Ratings ratings) {
    if (IsClearlyLess(part.value, query.lowest) || IsClearlyLess(query.highest, part.value)) {
        return false;
    }
    return std::ranges::none_of(ratings, [&](const PartRating& rating) {
        const double actual = NumberOf(part, rating.field);
        const double limit = NumberOf(query.worst, rating.field);
        return rating.better == PartRating::Better::Higher ? IsClearlyLess(actual, limit)
                                                           : IsClearlyLess(limit, actual);
    });
}

/// Parts with a smaller rank are listed first.
double Rank(const PartRecord& part, const PartQuery& query) {
    // The distance is relative: for a nominal 100, a part of 105 ranks 0.05 and goes ahead of one
    // of 90, which ranks 0.1.
    if (query.nominal != 0) return std::abs(part.value / query.nominal - 1);
    return query.lowest != 0 ? part.value : -part.value;
}

/// The humblest part that will do comes first.
int CompareWorseFirst(const PartRecord& a, const PartRecord& b, Ratings ratings) {
    for (const PartRating& rating : ratings) {
        if (!rating.breaksTies) continue;
        if (const int order =
                CompareDoubles(NumberOf(a, rating.field), NumberOf(b, rating.field))) {
            // Where higher is better the smaller rating is the worse one and the order stands;
            // otherwise the sign is turned so that the greater one leads.
            return rating.better == PartRating::Better::Higher ? order : -order;
        }
    }
    return 0;
}

std::vector<PartRecord> ReadOrNothing(PartKind kind, const std::filesystem::path& path) {
    try {
        return ReadPartLibrary(kind, path);
    } catch (const FileError&) {
        // A file that can't be read counts as an empty library, so Load goes on to its next
        // source.
        return {};
    }
}

}  // namespace

std::vector<PartRecord> SelectParts(PartKind kind, std::span<const PartRecord> records,
                                    const PartQuery& query) {
    const Ratings ratings = DescribeParts(kind).ratings;
    std::vector<PartRecord> found;
    std::ranges::copy_if(records, std::back_inserter(found),
                         [&](const PartRecord& part) { return Fits(part, query, ratings); });
    // A query with nothing but ratings has no value to rank by.
    if (query.nominal == 0 && query.lowest == 0 && query.highest == 0) return found;

    SortArray(found, [&](const PartRecord& a, const PartRecord& b) {
        const int order = CompareDoubles(Rank(a, query), Rank(b, query));
        return order != 0 ? order : CompareWorseFirst(a, b, ratings);
    });
    return found;
}

StockPartDatabase::StockPartDatabase(PartKind kind, const StandardLibraryPaths& paths,
                                     StockLibraryHost& host)
    : kind_(kind), standardPath_(paths.*DescribeParts(kind).file.standardPath), host_(host) {}

std::vector<PartRecord> StockPartDatabase::Query(const PartQuery& query) {
    if (records_.empty()) Load();
    return SelectParts(kind_, records_, query);
}

void StockPartDatabase::Load() {
    records_ = host_.OpenPartRecords(kind_);
    if (records_.empty()) records_ = ReadOrNothing(kind_, standardPath_);
    while (records_.empty()) {
        const auto chosen = host_.ChooseLibraryFile(DescribeParts(kind_).file);
        // After a cancel records_ stays empty, so the next Query goes through the sources and asks
        // again.
        if (!chosen) return;
        records_ = ReadOrNothing(kind_, *chosen);
    }
}

}  // namespace vorna
