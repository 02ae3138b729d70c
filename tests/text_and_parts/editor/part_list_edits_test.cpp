/*
 * Exercises edits of a part list as plain operations on a vector of records, without a window.
 * Rows travel as tab-separated text: a paste parses them into records and a copy writes them back,
 * while the column table of a part kind gives the cell texts as shown. The edits take row marks, a
 * selection plus an optional focus, as indices into the vector. The list tests compare the order
 * of the part numbers that an edit leaves, or the row that a search returns.
 */
#include <gmock/gmock.h>

#include "text_and_parts/editor/parts/part_columns.h"
#include "text_and_parts/editor/parts/part_list_edits.h"

namespace vorna {
namespace {

using Parts = std::vector<PartRecord>;

// The tolerance stays 0, which is why a copied row of these records ends in a 0 cell after the
// 0.25 of the power rating.
PartRecord Resistor(std::string number, float ohms) {
    return {.manufacturer = "A", .partNumber = number, .value = ohms, .powerRating = 0.25f};
}

std::vector<std::string> NumbersOf(const Parts& parts) {
    std::vector<std::string> numbers;
    for (const PartRecord& part : parts) numbers.push_back(part.partNumber);
    return numbers;
}

std::string Cell(PartKind kind, std::size_t column, const PartRecord& record) {
    return CellText(ColumnsOf(kind)[column], record);
}

TEST(PartColumns, ShowValuesInTheUnitsOfTheirHeaders) {
    // Records hold base units and the columns scale them: 100e-9 F is 0.10 in microfarads, and
    // 5e-9 H is 5 in nanohenries. A figure that was never set reads 0.
    const PartRecord capacitor{.value = 100e-9f, .voltageRating = 16, .seriesInductance = 5e-9f};
    EXPECT_EQ(Cell(PartKind::Capacitor, 0, capacitor), "0.10");
    EXPECT_EQ(Cell(PartKind::Capacitor, 4, capacitor), "16.0");
    EXPECT_EQ(Cell(PartKind::Capacitor, 7, capacitor), "5");
    EXPECT_EQ(Cell(PartKind::Capacitor, 8, capacitor), "0");

    // The same record goes through two column tables, so 1.5 uH is "1.5" as an inductor but
    // "1.500" as a bead. A parallel resistance of 0 stands for no resistor at all, hence the
    // infinite reading.
    const PartRecord bead{.value = 1.5e-6f, .parallelResistance = 0, .parallelCapacitance = 1e-12f};
    EXPECT_EQ(Cell(PartKind::Inductor, 0, bead), "1.5");
    EXPECT_EQ(Cell(PartKind::FerriteBead, 0, bead), "1.500");
    EXPECT_EQ(Cell(PartKind::FerriteBead, 5, bead), "infin.");
    EXPECT_EQ(Cell(PartKind::FerriteBead, 6, bead), "1");

    // From 1000 ohms on, the value is scaled to K with two decimals; below that it keeps three.
    // Tolerance is stored as a fraction and shown in percent, so 0.05 gives 5.00.
    EXPECT_EQ(Cell(PartKind::Resistor, 0, Resistor("", 1500)), "1.50K");
    EXPECT_EQ(Cell(PartKind::Resistor, 0, Resistor("", 999)), "999.000");
    EXPECT_EQ(Cell(PartKind::Resistor, 4, PartRecord{.tolerance = 0.05f}), "5.00");
}

TEST(PartColumns, ShareTheWidthByWeightAndCutAtTheEdge) {
    // Weights 50, 40, 60, 85 and 90 of 325. At 10 pixels the rounded shares come to 11, and the
    // last is cut to end at the edge.
    EXPECT_THAT(FitColumnWidths(ColumnsOf(PartKind::Resistor), 325),
                testing::ElementsAre(50, 40, 60, 85, 90));
    // 10 * 50 / 325 = 1.54 rounds to 2, and 1.23, 1.85 and 2.62 give 1, 2 and 3. The last share,
    // 2.77, would round to 3, but only 2 pixels remain after the first 8.
    EXPECT_THAT(FitColumnWidths(ColumnsOf(PartKind::Resistor), 10),
                testing::ElementsAre(2, 1, 2, 3, 2));
}

TEST(PartListEdits, PasteReplacesTheSelectionOrInsertsAtTheFocus) {
    const Parts parts = {Resistor("a", 1), Resistor("b", 2), Resistor("c", 3)};
    const std::string rows = "10\tA\tx\t0.25\t1\r\n20\tA\ty\t0.25\t1\r\n";
    struct Case {
        const char* what;
        RowMarks marks;
        std::vector<std::string> numbers;
        std::size_t first;
    };
    // The marks are the selected rows and then the focus. With a focus, the selected rows go and
    // the new ones start at the lowest selected index; without a selection they go in before the
    // focused row. Index 3 is one past the last record, so pasting there appends.
    const Case cases[] = {
        {"selection replaced", {{0, 2}, 2}, {"x", "y", "b"}, 0},
        {"focus without selection", {{}, 1}, {"a", "x", "y", "b", "c"}, 1},
        {"focus on the empty row", {{}, 3}, {"a", "b", "c", "x", "y"}, 3},
        {"focus below the selection", {{1}, 2}, {"a", "x", "y", "c"}, 1},
        {"no focus: nothing replaced", {{1}, std::nullopt}, {"a", "b", "c", "x", "y"}, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Parts edited = parts;
        const auto pasted = PasteRows(PartKind::Resistor, edited, test.marks, rows);
        ASSERT_TRUE(pasted);
        EXPECT_EQ(NumbersOf(edited), test.numbers);
        EXPECT_EQ(pasted->first, test.first);
        EXPECT_EQ(pasted->count, 2u);
    }
}

TEST(PartListEdits, PasteWithoutACompleteRowChangesNothing) {
    // The last text has four of the five resistor cells, so it is no complete row. The marked rows
    // must survive, which means parsing has to succeed before anything is removed.
    for (const char* text : {"", "junk", "10\tA\tx\t0.25\n"}) {
        Parts parts = {Resistor("a", 1), Resistor("b", 2)};
        EXPECT_FALSE(PasteRows(PartKind::Resistor, parts, {{0, 1}, 0}, text));
        EXPECT_EQ(NumbersOf(parts), (std::vector<std::string>{"a", "b"}));
    }
}

TEST(PartListEdits, CopyAndDeleteTakeTheSelectedAndTheFocusedRecords) {
    Parts parts = {Resistor("a", 1000), Resistor("b", 2), Resistor("c", 3)};
    const RowMarks marks{{2, 3}, 0};  // Row 3 is the empty last row.
    // The focused row 0 joins the selected row 2, and the text follows the list order. Values are
    // written unscaled, 1000 and not 1.00K. The empty row adds neither a line to the text nor one
    // to the deleted count.
    EXPECT_EQ(CopyRows(PartKind::Resistor, parts, marks),
              "1000\tA\ta\t0.25\t0\n3\tA\tc\t0.25\t0\n");
    EXPECT_EQ(DeleteRows(parts, marks), 2u);
    EXPECT_EQ(NumbersOf(parts), (std::vector<std::string>{"b"}));
}

TEST(PartListEdits, FindGoesDownFromTheFocusWhateverTheCase) {
    const Parts parts = {Resistor("Xa", 1), Resistor("b", 2), Resistor("xc", 3)};
    const auto find = [&](std::optional<std::size_t> focused, std::string_view text) {
        return FindNextRow(PartKind::Resistor, parts, focused, text);
    };
    EXPECT_EQ(find(std::nullopt, "X"), 0u);
    // The search starts below the focus, so the match in row 0 itself is passed over for row 2.
    EXPECT_EQ(find(0, "x"), 2u);
    EXPECT_EQ(find(1, "x"), 2u);      // From the second-to-last to the last.
    EXPECT_EQ(find(2, "x"), 0u);      // From the last record, the top.
    EXPECT_EQ(find(1, "3.000"), 2u);  // The cells as shown.
    EXPECT_EQ(find(2, "b"), 1u);
    EXPECT_EQ(find(1, "none"), std::nullopt);
}

TEST(PartListEdits, ColumnSortsFallBackOnTheFollowingKeys) {
    PartRecord low{.partNumber = "low", .voltageRating = 10, .currentRating = 2};
    PartRecord lowerCurrent{.partNumber = "lower current", .voltageRating = 10, .currentRating = 1};
    PartRecord high{.partNumber = "high", .value = 1e-9f, .voltageRating = 50};
    // Both 10 V records start in the wrong order, so a sort that merely kept ties in place would
    // fail. The current decides between them, 1 before 2.
    Parts parts = {high, low, lowerCurrent};
    SortByColumn(PartKind::Capacitor, parts, 4);  // Voltage
    EXPECT_EQ(NumbersOf(parts), (std::vector<std::string>{"lower current", "low", "high"}));
    SortByColumn(PartKind::Capacitor, parts, 2);  // Part No.
    EXPECT_EQ(NumbersOf(parts), (std::vector<std::string>{"high", "low", "lower current"}));
}

}  // namespace
}  // namespace vorna
