/*
 * Checks the properties of the message box that reports a Relodex failure, without showing it.
 */
#include "tools/relodex/failure_box.h"

#include <QMessageBox>

namespace vorna {
namespace {

TEST(FailureBox, IsAnErrorTitledRelodexAboveOtherWindows) {
    const std::string message = "Could not update old Quendravile executable -- Out of disk space?";
    // QMessageBox is a widget, so a QApplication has to exist before this line runs.
    const std::unique_ptr<QMessageBox> box = MakeFailureBox(message);
    EXPECT_EQ(box->windowTitle(), "Relodex");
    EXPECT_EQ(box->text().toStdString(), message);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace vorna
