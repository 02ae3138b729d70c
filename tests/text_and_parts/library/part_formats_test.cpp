/*
 * Pins down the two forms in which part lists are stored: the binary archive, byte for byte, and
 * rows of tab-separated text. The expected archives are put together from the constants below, as
 * a count, a class definition and the values of a record, and the tests of damaged files exchange
 * or drop one of these pieces. Rows are formatted, parsed and formatted again.
 */
#include <gmock/gmock.h>

#include "tests/text_and_parts/library/sample_parts.h"
#include "text_and_parts/library/parts/part_archive.h"
#include "text_and_parts/library/parts/part_rows.h"

namespace vorna {
namespace {

using namespace std::string_literals;
using enum PartKind;
using testing::ElementsAre;
using testing::Optional;

// 0xFFFF announces a new class; schema 0, the name's length of 12 and the name follow, numbers
// with the low byte first. The s suffix is needed, as a plain literal would end at its first zero
// byte.
const std::string kResistorClass = "\xFF\xFF\0\0\x0C\0CResistorRec"s;
const std::string kResistorNumbers = "\0\0\x7A\x44\0\0\x80\x3E\x0A\xD7\x23\x3C"s;
const std::string kResistorValues = "\1A\2R1" + kResistorNumbers;
const std::string kOneResistor = "\1\0"s + kResistorClass + kResistorValues;
// Announces two records but holds one, so a test has to append the second.
const std::string kFirstOfTwo = "\2\0"s + kResistorClass + kResistorValues;
const PartRecord kResistor = StockResistor("A", "R1", 1000);

TEST(PartArchive, HasItsDocumentedBytes) {
    EXPECT_EQ(EncodePartArchive(Resistor, {}), "\0\0"s);
    EXPECT_EQ(EncodePartArchive(Resistor, Parts{kResistor}), kOneResistor);
    // The second record does not define the class again: 0x8001 refers back to class 1, with the
    // high bit marking a class.
    EXPECT_EQ(EncodePartArchive(Resistor, Parts{kResistor, kResistor}),
              kFirstOfTwo + "\x01\x80" + kResistorValues);

    // The values show the order: three empty texts and four zero floats take 19 zero bytes, then
    // mtbf comes before seriesInductance, and the package count ends the record as a four-byte
    // integer.
    const PartRecord capacitor{.seriesInductance = 2, .mtbf = 1, .partsPerPackage = 3};
    EXPECT_EQ(EncodePartArchive(Capacitor, Parts{capacitor}),
              "\1\0\xFF\xFF\0\0\x0D\0CCapacitorRec"s + std::string(3 + 4 * 4, '\0') +
                  "\0\0\x80\x3F\0\0\0\x40\3\0\0\0"s);
}

TEST(PartArchive, LongTextsAndListsTakeLongerPrefixes) {
    // A length that does not fit is announced by 0xFF, then by 0xFFFF, before the next wider
    // number: 255 becomes FF, FF 00. 0xFFFE already needs four bytes, because as a two-byte value
    // it marks a text of wide characters.
    const std::pair<std::size_t, std::string> prefixes[] = {
        {254, "\xFE"},
        {255, "\xFF\xFF\0"s},
        {0xFFFD, "\xFF\xFD\xFF"},
        {0xFFFE, "\xFF\xFF\xFF\xFE\xFF\0\0"s},
    };
    for (const auto& [length, prefix] : prefixes) {
        const Parts parts{StockResistor(std::string(length, 'm'), "R1", 1000)};
        const std::string bytes = EncodePartArchive(Resistor, parts);
        EXPECT_TRUE(bytes.starts_with("\1\0"s + kResistorClass + prefix + 'm')) << length;
        EXPECT_TRUE(DecodePartArchive(Resistor, bytes) == parts) << length;
    }
    // 0xFFFF is itself the mark for a long count, so this count is written as the mark and then in
    // four bytes.
    const Parts many(0xFFFF, kResistor);
    const std::string bytes = EncodePartArchive(Resistor, many);
    EXPECT_TRUE(bytes.starts_with("\xFF\xFF\xFF\xFF\0\0"s + kResistorClass));
    EXPECT_TRUE(DecodePartArchive(Resistor, bytes) == many);
}

TEST(PartArchive, ReadsWideTextsLongReferencesAndTrailingBytes) {
    // The second record refers to its class in the long form, 0x7FFF and four bytes. Its maker has
    // two 16-bit characters: 0x00B5 fits into one byte and is kept, 0x03A9 does not and reads as
    // "?".
    const std::string bytes = kFirstOfTwo + "\xFF\x7F\1\0\0\x80\xFF\xFE\xFF\2\xB5\0\xA9\x03\0"s +
                              kResistorNumbers + "rest";
    EXPECT_THAT(DecodePartArchive(Resistor, bytes),
                Optional(ElementsAre(kResistor, StockResistor("\xB5?", "", 1000))));
}

TEST(PartArchive, RefusesDamagedAndForeignFiles) {
    // Each shorter length cuts the count or the record, down to the empty file.
    for (std::size_t length = 0; length < kOneResistor.size(); ++length) {
        EXPECT_FALSE(DecodePartArchive(Resistor, kOneResistor.substr(0, length))) << length;
    }
    EXPECT_FALSE(DecodePartArchive(Capacitor, kOneResistor));
    const std::string damaged[] = {
        "\1\0\xFF\xFF\1\0\x0C\0CResistorRec"s + kResistorValues,      // another schema
        "\1\0\x01\x80"s + kResistorValues,                            // class never defined
        kFirstOfTwo + "\0\0"s + kResistorValues,                      // null reference
        kFirstOfTwo + "\2\0"s + kResistorValues,                      // reference to a record
        std::string(6, '\xFF') + kResistorClass + kResistorValues,    // huge count
        "\1\0"s + kResistorClass + std::string(7, '\xFF') + "short",  // huge text
    };
    for (const std::string& bytes : damaged) EXPECT_FALSE(DecodePartArchive(Resistor, bytes));
}

TEST(PartArchive, UnifiesOneInductorMakersNames) {
    // Written as inductors and read as ferrite beads: the two kinds can read each other's archive
    // here.
    const std::string bytes = EncodePartArchive(
        Inductor, Parts{{.manufacturer = "wurth elektronik GmbH"}, {.manufacturer = "we eisos"}});
    EXPECT_THAT(DecodePartArchive(FerriteBead, bytes),
                Optional(Parts(2, {.manufacturer = "Wurth Elektronik"})));
}

TEST(PartRows, UseTheirOwnOrderAndUnits) {
    // Rows begin with the value and use handy units: 47e-6 becomes 47, 5e-9 henries 5, 3e-12
    // farads 3, and a tolerance of 0.01 becomes 1 percent.
    const std::tuple<PartKind, PartRecord, std::string> cases[] = {
        {Resistor, kResistor, "1000\tA\tR1\t0.25\t1\n"},
        {Capacitor,
         {.manufacturer = "A",
          .partNumber = "C1",
          .type = "Al electrolytic",
          .value = 47e-6f,
          .voltageRating = 16,
          .currentRating = 0.5f,
          .seriesResistance = 0.1f,
          .seriesInductance = 5e-9f,
          .mtbf = 2000,
          .partsPerPackage = 2},
         "47\tA\tC1\tAl electrolytic\t16\t0.5\t0.1\t2000\t5\t2\n"},
        {FerriteBead,
         {.partNumber = "L1",
          .value = 1e-6f,
          .currentRating = 2,
          .seriesResistance = 0.1f,
          .parallelResistance = 600,
          .parallelCapacitance = 3e-12f},
         "1\t\tL1\t2\t0.1\t600\t3\n"},
    };
    for (const auto& [kind, part, row] : cases) {
        EXPECT_EQ(FormatPartRows(kind, Parts{part}), row);
        EXPECT_EQ(FormatPartRows(kind, ParsePartRows(kind, row)), row);
    }
}

TEST(PartRows, ARowEndsAtItsLineEnd) {
    // A resistor row needs five columns, so "junk", the short row and the cut last line are
    // dropped. In the remaining row the "k" is ignored, the maker loses its leading blank but not
    // the trailing one, "n/a" reads as 0 and the sixth column is passed over.
    EXPECT_THAT(
        ParsePartRows(Resistor, "junk\r\n1\tA\tshort\t\r\n10k\t A \t\tn/a\t1\textra\r\n2\tB"),
        ElementsAre(StockResistor("A ", "", 10, 0)));
}

}  // namespace
}  // namespace vorna
