/*
 * Builds the bill of materials and the efficiency report from normalized sheets and compares their
 * lines, which end in CR LF. The bill needs just the sheet and the settings, while the efficiency
 * report works on figures that AnnotateInstancesFromRun must first have put on the sheet. Either
 * comes back empty when there is nothing to report.
 */
#include "schematic/model/reports/reports.h"

#include "tests/schematic/model/netlist_fixture.h"

namespace vorna {
namespace {

using testing::ElementsAre;

TEST_F(NetlistTest, TheBillDescribesEachPart) {
    const char* header = "Ref.\tMfg.\tPart No.\tDescription\r\n";
    const auto bill = [&](std::string_view text) {
        return BuildBillOfMaterials(ReadNormalized(text), settings);
    };
    // Parts are ordered by ref without regard to case, and the source V1 is left out. The octal
    // \265 is needed, as \xB5 would take the F after it as a further hex digit.
    EXPECT_THAT(
        bill(kDividerSchematic),
        ElementsAre(header, "C1\t--\t--\tcapacitor, 1\265F\r\n", "load\t--\t--\tresistor, 3K\r\n",
                    "R1\t--\t--\tresistor, 1K\r\n", "R2\t--\t--\tresistor, 1K\r\n"));
    // The prefix decides the description, not the ref, so R9 is an inductor. Refs sort by number,
    // which puts R9 before R10.
    EXPECT_THAT(
        bill(SheetText()
                 .Part("tr", "U1", "a b", "Prefix X\nValue amp")
                 .Part("tr", "R10", "a b", "Value 10k\nSpiceLine tol=1 pwr=0.25")
                 .Part("tr", "R9", "a b", "Prefix L\nSpiceLine Ipk=2 mfg=\"A B\" pn=\"7\"")),
        ElementsAre(header, "R9\tA B\t7\tinductor, 1KH, 2A pk\r\n",
                    "R10\t--\t--\tresistor, 10K, 1%, 0.25W\r\n",
                    "U1\tAmbrelune\tamp\tintegrated circuit\r\n"));
    EXPECT_THAT(bill(SheetText().Part("tv", "V1", "a b")), ElementsAre());
}

TEST_F(NetlistTest, EfficiencyNeedsACompleteMeasurement) {
    Sheet sheet = ReadNormalized(
        SheetText().Part("tr", "I1", "0 out", "Prefix I").Part("tr", "R1", "out out"));
    // The table has no entry for I1, so the run does not cover the sheet.
    EXPECT_FALSE(AnnotateInstancesFromRun(sheet, {.interval = 1}));
    PowerTable table{1, {{.name = "i1", .pins = {{}, {.voltage = {.mean = -5}}}}}};
    EXPECT_TRUE(AnnotateInstancesFromRun(sheet, table)) << "a shorted part may be absent";
    EXPECT_THAT(BuildEfficiencyReport(sheet, settings), ElementsAre()) << "no power flows";

    table.entries[0].averagePower = 2;
    settings.hacks.showCheckSum = true;
    ASSERT_TRUE(AnnotateInstancesFromRun(sheet, table));
    const ReportLines lines = BuildEfficiencyReport(sheet, settings);
    EXPECT_EQ(lines.at(0), "Efficiency: 100.0%\r\n");
    EXPECT_EQ(lines.at(3), "      Output: 2W @-5V         dt:1\r\n");
    EXPECT_EQ(lines.at(5), "Ref.\t      Irms\t    Ipeak\t Dissipation\r\n");
    // An interval of 0 counts as no measurement, even with the power figures still on the sheet.
    sheet.measurementInterval = 0;
    EXPECT_THAT(BuildEfficiencyReport(sheet, settings), ElementsAre());
}

}  // namespace
}  // namespace vorna
