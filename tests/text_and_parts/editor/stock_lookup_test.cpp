/*
 * Checks that listing the stock diodes while their library is open in a text window saves the
 * window's edits and reads the file anew. The fixture lays down an installation of its own, the
 * test types a model into the real editor widget, and the second lookup must yield the new model,
 * an unmodified document and the changed file together.
 */
#include <QTest>

#include "tests/support/gui/gui_test.h"
#include "text_and_parts/editor/stock/stock_libraries.h"
#include "text_and_parts/editor/text/spice_edit_view.h"
#include "text_and_parts/editor/text/text_document.h"
#include "text_and_parts/editor/text/text_library_window.h"

namespace vorna {
namespace {

using testing::ElementsAre;

/// An installation of its own, whose standard diode library the test may change.
struct OwnInstallation {
    OwnInstallation() { directory.Write("lib/cmp/standard.dio", ".model OLD D(type=silicon)\n"); }

    ScratchDirectory directory;
};

// OwnInstallation comes first in the base list because bases are built in that order: the
// directory must exist when GuiTest is given its path.
class StockLookupTest : protected OwnInstallation, public GuiTest {
protected:
    StockLookupTest() : GuiTest(directory.Path()) { RegisterTextLibraryWindows(context); }

    std::vector<std::string> Diodes() {
        std::vector<std::string> names;
        for (const StockModel& model :
             context.Shared<StockLibraries>().Models(StockModelKind::Diode).List()) {
            names.push_back(model.name);
        }
        return names;
    }
};

TEST_F(StockLookupTest, AnOpenModelLibraryIsSavedAndReadWithItsEdits) {
    EXPECT_THAT(Diodes(), ElementsAre("OLD"));

    auto* document =
        static_cast<TextDocument*>(context.OpenDocumentFile(directory / "lib/cmp/standard.dio"));
    ASSERT_NE(document, nullptr);
    SettleEvents();
    TextEditor& editor = static_cast<CSpiceEditView&>(document->GetView()).Editor();
    // The file ends in a line feed, so Ctrl+End reaches the empty last line and the typed card
    // does not run into the old one.
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor, ".model NEW D(type=zener)");
    ASSERT_TRUE(document->IsModified());

    EXPECT_THAT(Diodes(), ElementsAre("OLD", "NEW"));
    EXPECT_FALSE(document->IsModified());
    EXPECT_THAT(directory.Read("lib/cmp/standard.dio"), testing::HasSubstr(".model NEW D"));
}

}  // namespace
}  // namespace vorna
