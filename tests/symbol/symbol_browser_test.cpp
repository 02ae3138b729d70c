/*
 * Tests the symbol browser from its listing up to the dialog. SymbolListing turns a flat list of
 * paths into the rows of one directory and finds a symbol by typed text. The dialog tests pick
 * rows or type, compare pictures of the preview to see that a symbol is drawn, and check the
 * returned path, which has no file extension. The dialog remembers its place, so a second opening
 * within a test starts where the first one ended.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include "platform/qt_text.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/files/binary_symbol.h"
#include "schematic/model/files/symbol_text.h"
#include "symbol/browser/symbol_browser_dialog.h"
#include "symbol/browser/symbol_listing.h"
#include "symbol/browser/symbol_preview.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using testing::ElementsAre;

TEST(SymbolListing, ListsOneLevelAndSearchesAll) {
    // Directories stand in brackets with their full path. The directory x has no entry of its own,
    // so "x\\res" is missing from the top rows but can still be found by a search.
    const SymbolListing listing(
        {"[ic]", "[ic\\old]", "ic\\old\\QJV7777a", "ic\\QJX1234", "res2", "x\\res"});
    EXPECT_THAT(listing.Rows(""), ElementsAre("[ic]", "res2"));
    EXPECT_THAT(listing.Rows("ic\\"), ElementsAre("[..]", "[old]", "QJX1234"));

    // An exact name wins over a mere beginning, whatever the case: RES finds "x\\res" although
    // "res2" starts with it too. Part numbers match by their digits, without leading letters or
    // suffixes, so "qj7777-5" finds QJV7777a. Directories are not found, and "12345" does not
    // settle for 1234.
    const std::pair<const char*, const char*> searches[] = {{"RES", "x\\res"},
                                                            {"re", "res2"},
                                                            {"1234", "ic\\QJX1234"},
                                                            {"qj7777-5", "ic\\old\\QJV7777a"},
                                                            {"old", ""},
                                                            {"12345", ""},
                                                            {"", ""}};
    for (const auto& [typed, entry] : searches) {
        // A search without a match is compared as an empty entry.
        EXPECT_EQ(listing.Find(typed).value_or(SymbolListing::Match{}).entry, entry) << typed;
    }
    EXPECT_EQ(listing.Find("1234").value().partNumber, "QJX1234");
}

class SymbolBrowserTest : public GuiTest {
protected:
    std::optional<std::filesystem::path> Browse() {
        return RunSymbolBrowserDialog(scratch.Path(), context);
    }

    static QListWidget& List(QDialog& dialog) { return *dialog.findChild<QListWidget*>(); }

    // The row must be listed under exactly this text, as at(0) needs at least one match.
    static void Pick(QDialog& dialog, const QString& row) {
        List(dialog).setCurrentItem(List(dialog).findItems(row, Qt::MatchExactly).at(0));
    }

    // Looks through all widgets for the preview and paints it afresh into an image. Without a
    // preview the image is null, and two null images compare equal, so the tests that expect a
    // difference would fail.
    static QImage Preview(QDialog& dialog) {
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            if (dynamic_cast<SymbolPreview*>(widget)) return widget->grab().toImage();
        }
        return {};
    }
};

TEST_F(SymbolBrowserTest, TypingFindsASubdirectoryToWhichTheNextOpeningReturns) {
    const std::filesystem::path gate = context.Paths().symbolDirectory / "logic" / "xor2";
    user.WillAcceptDialog([](QDialog& dialog) {
        const QImage empty = Preview(dialog);
        dialog.findChild<QLineEdit*>()->insert("xo");
        EXPECT_NE(Preview(dialog), empty);
        // The field now reads "xozzz", which matches nothing. The symbol found by "xo" stays
        // selected and is returned.
        dialog.findChild<QLineEdit*>()->insert("zzz");
    });
    EXPECT_EQ(Browse(), gate);
    // Nothing is typed this time: both the directory and the selected symbol are remembered.
    user.WillAcceptDialog();
    EXPECT_EQ(Browse(), gate);
}

TEST_F(SymbolBrowserTest, OkEntersADirectoryAndTheButtonLeavesIt) {
    // The subdirectory ends in its separator, and so does the label that shows it.
    const QString logic = PathToQString(context.Paths().symbolDirectory / "logic" / "");
    user.WillAcceptDialog([&logic](QDialog& dialog) {
        QToolButton& up = *dialog.findChild<QToolButton*>();
        EXPECT_FALSE(up.isEnabled());
        // Puts a name into the edit field first, so that the check for an empty field below means
        // something.
        Pick(dialog, "res");
        Pick(dialog, "[logic]");
        // With a directory selected, OK enters it and the dialog stays open.
        dialog.accept();
        EXPECT_EQ(List(dialog).item(0)->text(), "[..]");
        // The name of a symbol of another directory goes, and the label shows the directory.
        EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), "");
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        EXPECT_TRUE(
            std::ranges::any_of(labels, [&](QLabel* label) { return label->text() == logic; }));
        up.click();
        Pick(dialog, "res");
    });
    EXPECT_EQ(Browse(), context.Paths().symbolDirectory / "res");
}

TEST_F(SymbolBrowserTest, SchematicsDirectoryIsListedFlatAndPreviewed) {
    scratch.Write("box.asy", "Version 4\nSymbolType CELL\nRECTANGLE Normal 0 0 32 16\n");
    scratch.Write("empty.asy", "Version 4\nSymbolType CELL\n");
    // Must not show up: neither this symbol nor a row for its directory is among the two counted
    // below.
    scratch.Write("deeper/hidden.asy", "");
    user.WillAcceptDialog([](QDialog& dialog) {
        // The first entry of the box is the directory of the schematic.
        dialog.findChild<QComboBox*>()->setCurrentIndex(0);
        EXPECT_EQ(List(dialog).count(), 2);
        Pick(dialog, "empty");
        // A symbol without shapes gives the picture to compare with, so a difference comes from
        // the drawn rectangle.
        const QImage empty = Preview(dialog);
        Pick(dialog, "box");
        EXPECT_NE(Preview(dialog), empty);
    });
    EXPECT_EQ(Browse(), scratch / "box");
}

TEST_F(SymbolBrowserTest, BinarySymbolIsPreviewed) {
    const ModelContext& model = context.Shared<ModelServices>().Context();
    // The binary file is made from parsed text, so no bytes need to be spelled out here. The
    // second argument names the symbol's file, which does not have to exist.
    const SymbolDef cell = ReadSymbolText(
        "Version 4\nSymbolType CELL\nRECTANGLE Normal -32 -16 32 16\nPIN -32 0 LEFT 8\n"
        "PINATTR PinName A\nPINATTR SpiceOrder 1\n",
        scratch / "cell.asy", model);
    scratch.Write("cell.sym", WriteBinarySymbol(cell).value());
    scratch.Write("empty.asy", "Version 4\nSymbolType CELL\n");
    user.WillAcceptDialog([](QDialog& dialog) {
        dialog.findChild<QComboBox*>()->setCurrentIndex(0);
        Pick(dialog, "empty");
        const QImage empty = Preview(dialog);
        Pick(dialog, "cell");
        EXPECT_NE(Preview(dialog), empty);
    });
    EXPECT_EQ(Browse(), scratch / "cell");
}

}  // namespace
}  // namespace vorna
