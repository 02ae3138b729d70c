#include <QPlainTextEdit>

#include "base/file.h"
#include "base/path.h"
#include "schematic/model/pcb/pcb_netlist.h"
#include "tests/schematic/editor/support/sheet_view_test.h"

namespace vorna {
namespace {

using namespace cmd::schematic;
using testing::HasSubstr;

using NetlistExportTest = SheetViewTest;

TEST_F(NetlistExportTest, TheChosenLayoutIsWrittenToTheChosenFileAndRemembered) {
    settings.operation.deleteNetFiles = AutoDelete::Yes;
    Open(kDividerRecords, "x.asc");
    // The window's own listing writes x.net first; the export then replaces it.
    user.WillUseDialog([](QDialog&) {});
    Execute(kViewNetlist);
    ASSERT_TRUE(FileExists(scratch / "x.net"));

    constexpr int kCalay = 7;
    std::string listing;
    user.WillChooseFiles({scratch / "x.net"}, kCalay - 1);
    user.WillUseDialog([&listing](QDialog& dialog) {
        listing = dialog.findChild<QPlainTextEdit*>()->toPlainText().toStdString();
    });
    Execute(kExportNetlist);
    ASSERT_EQ(user.fileRequests.size(), 1u);
    EXPECT_EQ(user.fileRequests[0].filterIndex, kDefaultPcbLayout - 1);
    const std::vector<FileFilter>& filters = user.fileRequests[0].filters;
    ASSERT_EQ(filters.size(), std::size_t(kPcbLayoutCount));
    EXPECT_EQ(filters.front(), (FileFilter{"Accel (*.net)", "*.net"}));
    EXPECT_EQ(filters[kCalay - 1], (FileFilter{"Calay (*.net,*.cmp)", "*.net;*.cmp"}));
    EXPECT_EQ(settings.netlist.defaultPcbFormat, kCalay);

    // The listing holds both files, split at the separator line.
    const std::string net = scratch.Read("x.net");
    const std::string cmp = scratch.Read("x.cmp");
    EXPECT_THAT(net, HasSubstr("R1"));
    EXPECT_THAT(cmp, HasSubstr("R1"));
    EXPECT_THAT(listing, HasSubstr(std::string(kPcbComponentFileSeparator)));
    EXPECT_EQ(net.find(kPcbComponentFileSeparator), std::string::npos);

    // Next time the last layout is proposed; the .cmp beside the chosen name is asked about.
    user.WillChooseFiles({scratch / "x.net"}, kCalay - 1);
    user.WillAnswer(Answer::No);
    Execute(kExportNetlist);
    EXPECT_EQ(user.fileRequests[1].filterIndex, kCalay - 1);
    EXPECT_THAT(user.MessageTexts().back(), HasSubstr("x.cmp already exists"));

    // The export is not the window's to delete.
    ASSERT_TRUE(Doc().Close());
    EXPECT_EQ(scratch.Read("x.net"), net);
}

TEST_F(NetlistExportTest, CancelWritesNothing) {
    Open(kDividerRecords, "x.asc");
    user.WillChooseFiles({});
    Execute(kExportNetlist);
    EXPECT_FALSE(FileExists(scratch / "x.net"));
}

}  // namespace
}  // namespace vorna
