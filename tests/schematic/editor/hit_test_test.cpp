/*
 * Checks what the editor finds near a point, and how many records it lets the user carry at once.
 * The search tests open one sheet of parallel wires and two parts, and probe just inside and just
 * outside the reach of 8 units. The carrying test builds its own sheets and goes through the
 * mouse.
 */
#include "schematic/editor/editing/hit_test.h"
#include "tests/schematic/editor/support/sheet_view_test.h"

namespace vorna {
namespace {

/// Ground at x = 384 and 432 around the nets a and b, 16 apart; c alone; a transistor whose base is
/// at (240, 400).
constexpr std::string_view kHitRecords = R"(WIRE 384 0 384 160
WIRE 400 0 400 160
WIRE 416 0 416 160
WIRE 432 0 432 160
WIRE 600 0 600 160
FLAG 384 0 0
FLAG 400 0 a
FLAG 416 0 b
FLAG 432 0 0
FLAG 600 0 c
SYMBOL res 160 48 R0
SYMATTR InstName R1
SYMBOL npn 304 400 R0
SYMATTR InstName Q1
)";

class HitTestTest : public SheetViewTest {};

TEST_F(HitTestTest, WiresAreFoundWithinEightUnitsAndGroundLosesATie) {
    Open(kHitRecords);
    const HitTester hits = ActiveView().Hits();
    struct Case {
        Point point;
        const char* net;  ///< None when nothing is found.
        int tieCount;
    };
    // (408, 80) is 8 from both a and b, so two wires tie and a is given. (392, 80) is as far from
    // ground as from a, but ground drops out and the count is 1. At (609, 80) the distance is 9,
    // and nothing is found.
    const Case cases[] = {
        {{608, 80}, "c", 1},      {{609, 80}, nullptr, 0}, {{600, 168}, "c", 1},
        {{600, 169}, nullptr, 0}, {{408, 80}, "a", 2},     {{392, 80}, "a", 1},
        {{424, 80}, "b", 1},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(testing::Message() << expected.point.x << ", " << expected.point.y);
        const std::optional<WireHit> hit = hits.FindWireAt(expected.point);
        ASSERT_EQ(hit.has_value(), expected.net != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->wire->net, expected.net);
        EXPECT_EQ(hit->tieCount, expected.tieCount);
    }
}

TEST_F(HitTestTest, OnlyPinsOfDevicesWithMoreThanTwoAreFound) {
    Open(kHitRecords);
    const HitTester hits = ActiveView().Hits();
    // A pin of R1 is only 4 units away, but a resistor has just two pins.
    EXPECT_FALSE(hits.FindPinAt({160, 4}));

    // The point is 8 off on both axes, about 11 in a straight line, and still counts: the reach is
    // a square.
    const std::optional<PinHit> base = hits.FindPinAt({248, 392});
    ASSERT_TRUE(base);
    EXPECT_EQ(base->instance->symbol->pins.at(base->pin).name, "B");
    EXPECT_FALSE(hits.FindPinAt({249, 400}));
    EXPECT_FALSE(hits.FindPinAt({240, 409}));
}

TEST_F(HitTestTest, AtMost511RecordsOfAKindAreCarried) {
    // 511 has to come first. The messages are not cleared between the rounds, so a refusal would
    // also count for the round after it.
    for (const int count : {511, 512}) {
        SCOPED_TRACE(count);
        std::string records;
        for (int index = 0; index < count; ++index) {
            records += fmt::format("FLAG {} {} n{}\n", index % 32 * 64, index / 32 * 64, index);
        }
        Open(records, fmt::format("flags{}.asc", count));
        Execute(cmd::schematic::kMove);
        DragMouse({-32, -32}, {32 * 64, 16 * 64 + 32});
        const bool refused = !user.MessageTexts().empty();
        EXPECT_EQ(refused, count == 512);
        const auto carried = std::ranges::count_if(
            GetSheet().flags, [](const NetFlag& flag) { return flag.marks.marked; });
        // A refused selection marks nothing at all, rather than the first 511.
        EXPECT_EQ(carried, refused ? 0 : count);
        TypeKey("Esc");
    }
    EXPECT_THAT(user.MessageTexts(), testing::ElementsAre("Too many items selected!"));
}

}  // namespace
}  // namespace vorna
