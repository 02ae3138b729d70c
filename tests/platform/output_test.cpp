/*
 * Records small drawings as metafiles, decodes the bytes back into records and compares
 * coordinates, pens, clipping and text with values worked out by hand. ReadRecords does the
 * decoding and checks the header on the way, so a test that reads records also checks the sizes
 * stated in the file. The last tests cover the export around the recording, with its proposed name
 * and error message, and the choice of pages when printing.
 */
#include <QPdfWriter>
#include <cstring>

#include "platform/output/metafile.h"
#include "platform/output/printing.h"
#include "platform/qt_text.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Words = std::vector<int>;

/// Each record as its function and parameters, after checking the sizes in the header.
std::vector<Words> ReadRecords(const std::string& file) {
    std::vector<std::int16_t> words(file.size() / 2);
    std::memcpy(words.data(), file.data(), file.size());
    // The fourth and fifth words are the low and high halves of the file size in words, so the 0
    // holds for files below 65536 words.
    EXPECT_THAT(Words(words.begin(), words.begin() + 5), ElementsAre(1, 9, 0x300, words.size(), 0));
    std::vector<Words> records;
    int largest = 0;
    // Records follow the nine header words. Each starts with a 32-bit length in words that counts
    // itself, so the function number is the third word: the closing record 3, 0, 0 becomes {0}.
    for (auto at = words.begin() + 9; at < words.end(); at += *at) {
        largest = std::max<int>(largest, *at);
        records.emplace_back(at + 2, at + *at);
    }
    EXPECT_EQ(words[6], largest);
    EXPECT_EQ(records.back(), Words{0});
    return records;
}

TEST(Metafile, HoldsTheWindowAndTheShapesInDeviceUnits) {
    const auto records = ReadRecords(RecordMetafile({10, 20, 300, 200}, [](QPainter& painter) {
        painter.scale(2, 2);
        painter.setPen(QPen(QColor(0x11, 0x22, 0x33), 2, Qt::DotLine));
        painter.drawLine(1, 2, 3, 4);
        painter.setClipRect(0, 0, 50, 40);
        painter.drawEllipse(5, 10, 20, 30);
        painter.drawLine(0, 0, 100000, 0);
    }));
    // These records store their parameters last first, so y comes before x: the origin (10, 20)
    // appears as 20, 10 and the extent 300 by 200 as 200, 300.
    EXPECT_THAT(std::vector(records.begin(), records.begin() + 3),
                ElementsAre(Words{0x103, 8}, Words{0x20B, 20, 10}, Words{0x20C, 200, 300}));
    // The width 2 is doubled by the scale to 4. Red and green share a word with red in the low
    // byte, giving 0x2211, and blue follows alone. One pen record serves the shapes that share the
    // pen.
    EXPECT_THAT(records, Contains(Words{0x2FA, 2, 4, 0, 0x2211, 0x33}).Times(1));
    EXPECT_THAT(records, Contains(Words{0x325, 2, 2, 4, 6, 8}));
    EXPECT_THAT(records, Contains(Words{0x416, 80, 100, 0, 0}));
    // Bottom, right, top, left: x runs from 5 * 2 = 10 to 10 + 40, y from 20 to 20 + 60, and the
    // far edges are one more, 51 and 81.
    EXPECT_THAT(records, Contains(Words{0x418, 81, 51, 20, 10}));
    // 100000 * 2 does not fit a signed 16-bit word and is held at 32767 instead of wrapping round.
    EXPECT_THAT(records, Contains(Words{0x325, 2, 0, 0, 32767, 0}));
}

TEST(Metafile, TextStaysTextAndOmegaIsASymbolLetter) {
    const std::string file = RecordMetafile({0, 0, 100, 100}, [](QPainter& painter) {
        QFont font("Arial");
        font.setPixelSize(20);
        painter.setFont(font);
        painter.translate(30, 90);
        painter.rotate(-90);
        painter.drawText(0, 0, QString("1k\u03A9"));
    });
    const auto records = ReadRecords(file);
    // Characters are packed two to a word, the first in the low byte, followed by y and x.
    EXPECT_THAT(records, Contains(Words{0x521, 2, '1' + 256 * 'k', 90, 30}));
    // The omega is a record of its own, the letter W in the Symbol font. The text runs upwards, so
    // it has the same x and a smaller y.
    EXPECT_THAT(records, Contains(ElementsAre(0x521, 1, 'W', testing::Lt(90), 30)));
    const auto font =
        std::ranges::find(records, 0x2FB, [](const Words& words) { return words[0]; });
    // A negative height means the character height without leading, and the angle counts tenths of
    // a degree, counter-clockwise.
    EXPECT_THAT(Words(font->begin() + 1, font->begin() + 4), ElementsAre(-20, 0, 900));
    EXPECT_THAT(file, testing::HasSubstr("Symbol"));
}

TEST(Metafile, ExportProposesTheNameAndReportsAFileThatCannotBeWritten) {
    const ScratchDirectory scratch;
    ScriptedUser user;
    const std::filesystem::path target = scratch / "missing/a.wmf";
    user.WillChooseFiles({target});
    ExportMetafile("/a.b/amp.asc", {0, 0, 1, 1}, [](QPainter&) {});
    // Only the extension of the file name is replaced; the dot in the directory "a.b" is left
    // alone.
    EXPECT_EQ(user.fileRequests.at(0).proposal, "/a.b/amp.wmf");
    EXPECT_THAT(user.MessageTexts(),
                ElementsAre("Couldn't create/overwrite .wmf file \"" + target.string() + '"'));
}

TEST(Printing, DrawsTheChosenPagesOnly) {
    struct FivePages : Printable {
        int PageCount(QPainter&, const QRect&) override { return 5; }
        void PrintPage(QPainter&, const QRect&, int index) override { printed.push_back(index); }
        std::vector<int> printed;
    } content;
    const ScratchDirectory scratch;
    QPdfWriter pdf(PathToQString(scratch / "a.pdf"));
    // The range counts from 1 and is cut to the five pages there are, while PrintPage gets indexes
    // from 0: pages 4 to 9 become 3 and 4.
    EXPECT_TRUE(PrintPages(content, pdf, 4, 9));
    EXPECT_THAT(content.printed, ElementsAre(3, 4));
}

}  // namespace
}  // namespace vorna
