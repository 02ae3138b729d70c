/*
 * Runs the uninstaller on a small staged installation in a scratch directory and answers its
 * questions through the scripted user. The first question is a dialog and the second a message, so
 * they are scripted by different calls. The outcome is judged by the exit code together with what
 * is left on disk.
 */
#include <gmock/gmock.h>

#include <QDialog>
#include <QTest>

#include "app/installation/uninstall_dialog.h"
#include "app/startup/instance_channel.h"
#include "base/path.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr int kDeclined = 255;

class Uninstall : public testing::Test {
protected:
    Uninstall() {
        scratch.Write("QJX/app/vorna", "program");
        scratch.Write("QJX/app/uninstall.info", "");
        scratch.Write("QJX/app/lib/sym/res.asy", "symbol");
    }

    int Run() { return RunUninstall(InstallationPaths::At(scratch / "QJX/app")); }

    bool NothingRemoved() const { return FileExists(scratch / "QJX/app/lib/sym/res.asy"); }

    ScratchDirectory scratch;
    ScriptedUser user;
};

TEST_F(Uninstall, EnterInEitherQuestionMeansNo) {
    user.WillUseDialog([](QDialog& dialog) {
        dialog.activateWindow();
        // The key is meant for the dialog's default button, so it is sent once the window is
        // active. A failed assertion in here leaves just the lambda, not the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        PressKey(dialog, "Return");
    });
    EXPECT_EQ(Run(), kDeclined);
    EXPECT_TRUE(NothingRemoved());

    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "Yes"); });
    user.WillAnswer(Answer::No);
    EXPECT_EQ(Run(), kDeclined);
    EXPECT_TRUE(NothingRemoved());
    ASSERT_FALSE(user.messages.empty());
    // The answer No was scripted, so it says nothing about the Enter key; the default of the
    // second question is checked through the recorded message instead.
    EXPECT_TRUE(user.messages.back().cautiousByDefault);
}

TEST_F(Uninstall, TwoYesesEmptyTheInstallation) {
    user.WillUseDialog([](QDialog& dialog) {
        Click(dialog, "Yes");
        EXPECT_EQ(Control<QAbstractButton>(dialog, "Cancel").text(), "Cancel");
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    });
    user.WillAnswer(Answer::Yes);
    EXPECT_EQ(Run(), EXIT_SUCCESS);
    EXPECT_TRUE(ListDirectory(scratch / "QJX/app").empty());
}

TEST_F(Uninstall, IsRefusedWhileTheProgramRuns) {
    // The channel must stay a named object: a temporary would be destroyed at the end of its
    // statement, before Run looks for a running program.
    const InstanceChannel running([](const fs::path&) {});
    EXPECT_EQ(Run(), EXIT_SUCCESS);
    EXPECT_THAT(user.MessageTexts(), Contains(HasSubstr("can not be\nrunning")));
    EXPECT_TRUE(NothingRemoved());
}

}  // namespace
}  // namespace vorna
