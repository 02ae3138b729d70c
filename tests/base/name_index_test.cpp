#include "base/name_index.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace vorna {
namespace {

TEST(NameIndex, FindsEveryNameThroughItsGrowthAndKeepsTheFirstOfAName) {
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back("n" + std::to_string(i));
    names.push_back("n17");  // a second item of a name that is taken
    names.push_back("");
    const auto nameOf = [&names](int item) -> const std::string& { return names[item]; };

    // Room made beforehand, for fewer, as many or more items, and room given back afterwards, give
    // sizes that are no power of two.
    const struct {
        std::size_t reserved;
        bool shrinks;
    } kCases[] = {{0, false}, {1, true}, {700, false}, {5002, true}, {9999, true}};
    for (const auto& [reserved, shrinks] : kCases) {
        SCOPED_TRACE(reserved);
        NameIndex<int> index;
        index.Reserve(reserved);
        EXPECT_EQ(index.Find("n0", nameOf), std::nullopt);
        for (int item = 0; item < static_cast<int>(names.size()); ++item) {
            EXPECT_EQ(index.Add(item, nameOf), item != 5000) << names[item];
        }
        if (shrinks) index.ShrinkToFit();
        EXPECT_EQ(index.Count(), 5001u);
        for (int item = 0; item < 5000; ++item) EXPECT_EQ(index.Find(names[item], nameOf), item);
        EXPECT_EQ(index.Find("", nameOf), 5001);
        for (const char* missing : {"n5000", "N1", "n1 ", "n"}) {
            EXPECT_EQ(index.Find(missing, nameOf), std::nullopt) << missing;
        }
    }
}

}  // namespace
}  // namespace vorna
