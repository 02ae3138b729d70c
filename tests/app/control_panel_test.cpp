/*
 * Works the pages of the control panel as a user would and checks which changes are stored, when,
 * and what Cancel undoes. A test queues a script for one page through Use and looks at the
 * settings once the panel has closed; checks inside a script see what takes effect while it is
 * still open. Scripts have to be queued before the call that opens their dialog.
 */
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "app/control_panel/preference_dialogs.h"
#include "platform/qt_text.h"
#include "tests/app/support/app_test.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::SizeIs;
using testing::StartsWith;

constexpr char kReset[] = "Reset to Default Values";

QWidget& TurnTo(QDialog& dialog, const QString& title) {
    QTabWidget& tabs = *dialog.findChild<QTabWidget*>();
    for (int index = 0; index < tabs.count(); ++index) {
        if (tabs.tabText(index) == title) tabs.setCurrentIndex(index);
    }
    // An unknown title leaves the tab as it was, so this reports a misspelt page.
    EXPECT_EQ(tabs.tabText(tabs.currentIndex()), title);
    return *tabs.currentWidget();
}

class ControlPanelTest : public GuiTest {
protected:
    /// Runs the script on one page, then presses the button.
    void Use(const char* page, const std::function<void(QWidget&)>& script,
             const char* button = "OK") {
        user.WillUseDialog([&](QDialog& dialog) {
            script(TurnTo(dialog, page));
            Click(dialog, button);
        });
        ShowControlPanel(context);
    }
};

TEST_F(ControlPanelTest, SpiceOptionsApplyAtOkOnly) {
    const auto change = [this](QWidget& page) {
        Fill(page, "Reltol", "1.23456789e-4");
        Click(page, "Gear");
        Click(page, "No Bypass[*]");
        page.findChild<QComboBox*>()->setCurrentText("Alternate");
        // The choice shows in the status while the panel is still open; after Cancel the status is
        // empty again.
        EXPECT_EQ(context.Status().ShownSolver(), "Alternate");
    };
    Use("SPICE", change, "Cancel");
    EXPECT_EQ(settings.engine.reltol, 1e-3);
    EXPECT_EQ(context.Status().ShownSolver(), "");

    Use("SPICE", change);
    EXPECT_EQ(settings.engine.reltol, 1.23456789e-4);
    EXPECT_EQ(settings.engine.method, IntegrationMethod::Gear);
    EXPECT_TRUE(settings.engine.bypass);
    EXPECT_EQ(settings.solver, Solver::Alternate);

    // With the run locked the solver cannot be changed, though the page still shows the method
    // stored before.
    context.Hooks().isRunLocked = [] { return true; };
    Use("SPICE", [](QWidget& page) {
        EXPECT_TRUE(Control<QRadioButton>(page, "Gear").isChecked());
        EXPECT_FALSE(page.findChild<QComboBox*>()->isEnabled());
    });
}

TEST_F(ControlPanelTest, ResetTouchesItsOwnPageOnly) {
    settings.engine.gmin = 1;
    // Lives in the engine settings beside gmin but is not reset by the SPICE page, so the 7 must
    // survive there.
    settings.engine.plotWinSize = 7;
    settings.operation.fastAccessRam = 0.44;
    settings.waveforms.useOmegaForOhm = false;
    settings.internet.skipChecksums = true;
    const auto reset = [](QWidget& page) { Click(page, kReset); };

    Use("SPICE", reset);
    EXPECT_EQ(settings.engine.gmin, 1e-12);
    EXPECT_EQ(settings.engine.plotWinSize, 7);
    EXPECT_EQ(settings.operation.fastAccessRam, 0.44);

    for (const char* page : {"Operation", "Waveforms", "Internet"}) Use(page, reset);
    EXPECT_EQ(settings.operation.fastAccessRam, 0.5);
    EXPECT_EQ(settings.operation.tempDirectory, "");
    EXPECT_FALSE(settings.waveforms.useOmegaForOhm);
    EXPECT_FALSE(settings.internet.skipChecksums);
}

TEST_F(ControlPanelTest, ABadNumberKeepsTheSheetOpenAndStoresNothing) {
    // 0 and 2001 lie just outside the range, whose top of 2000 is accepted below, and 12x is no
    // number.
    for (const char* size : {"0", "2001", "12x"}) {
        Use("Compression", [&](QWidget& page) {
            Fill(page, "Relative Tolerance", "1");
            Fill(page, "Window Size(No. of Points)", size);
        });
    }
    EXPECT_THAT(user.messages, SizeIs(3));
    // The tolerance was filled in too, but one bad field holds back the whole page.
    EXPECT_EQ(settings.engine.plotRelTol, 0.0025);

    Use("Compression", [](QWidget& page) { Fill(page, "Window Size(No. of Points)", "2000"); });
    EXPECT_EQ(settings.engine.plotWinSize, 2000);
}

TEST_F(ControlPanelTest, SecondOrderCompressionNeedsFirstOrder) {
    Use("Compression", [](QWidget& page) {
        // The click turns first order off, which takes second order with it; on the next visit,
        // ticking second order switches first order back on.
        Click(page, "Enable 1st Order Compression");
        EXPECT_FALSE(FindControl(page, "Relative Tolerance")->isEnabled());
    });
    EXPECT_FALSE(settings.compression.secondOrder);
    Use("Compression", [](QWidget& page) { Click(page, "Enable 2nd Order Compression"); });
    EXPECT_TRUE(settings.compression.firstOrder);
}

TEST_F(ControlPanelTest, CancelPutsBackTheFontButNotThickLines) {
    const auto change = [this](QWidget& page) {
        Click(page, "Draft with thick lines[*]");
        Click(page, "Bold Font[*]");
        auto& size = Control<QSpinBox>(page, "Font Size[*]");
        // Start, steps and expected size. One step up from 31 gives 34 but from 49 gives 50, so a
        // step is not simply one point. The result is in the settings at once, before the panel
        // closes.
        for (const auto& [from, steps, to] : {std::array{49, 1, 50}, {5, -1, 4}, {31, 1, 34}}) {
            size.setValue(from);
            size.stepBy(steps);
            EXPECT_EQ(settings.drafting.fontSize, to);
        }
        EXPECT_FALSE(settings.drafting.boldFont);
    };
    Use("Drafting Options", change, "Cancel");
    // Size and weight changed while the page was open and are put back, but the pen width stays.
    EXPECT_EQ(settings.drafting.fontSize, 28);
    EXPECT_TRUE(settings.drafting.boldFont);
    EXPECT_EQ(settings.drafting.penWidth, 3);
}

TEST_F(ControlPanelTest, TheTemporaryDirectoryIsMadeOrFallsBack) {
    const auto choose = [this](const std::filesystem::path& path) {
        Use("Operation",
            [&](QWidget& page) { page.findChild<QLineEdit*>()->setText(PathToQString(path)); });
    };
    choose(scratch / "new/répertoire");
    EXPECT_EQ(settings.operation.tempDirectory, scratch / "new/répertoire");
    EXPECT_TRUE(is_directory(scratch / "new/répertoire"));

    // Nothing can be made below a plain file, so this fails, and the setting becomes empty instead
    // of keeping the earlier directory.
    choose(scratch.Write("file", "") / "below");
    EXPECT_EQ(settings.operation.tempDirectory, "");
    EXPECT_THAT(user.MessageTexts(), ElementsAre(StartsWith("Trouble making directory")));
}

TEST_F(ControlPanelTest, LvsExistsInProjectModeAndNeedsOneSchematic) {
    Use("Netlist Options", [](QWidget& page) { EXPECT_EQ(FindControl(page, "LVS"), nullptr); });
    settings.modes.project = ProjectMode::Dorvane;
    const auto press = [](QWidget& page) {
        Click(page, "Allow Shrink");
        Click(page, "LVS");
    };
    // Cancel drops Allow Shrink, but LVS acts as soon as it is pressed, so its message appears
    // anyway.
    Use("Netlist Options", press, "Cancel");
    EXPECT_FALSE(settings.netlist.allowShrink);
    EXPECT_THAT(user.MessageTexts(), ElementsAre(StartsWith("There must be exactly one")));
}

using PreferencesInTheFrame = AppTest;

TEST_F(PreferencesInTheFrame, HotKeysAndColorsOutliveACancelledControlPanelAndARestart) {
    Start();
    // Opens the hot key map from inside the panel's script and never presses OK in the panel, so
    // the new key has to be kept without it.
    user.WillUseDialog(
        [](QDialog& panel) { Click(TurnTo(panel, "Drafting Options"), "Hot Keys[*]"); });
    // Queued before the panel opens, since the click in the first script brings up this dialog.
    user.WillAcceptDialog([](QDialog& map) {
        QTest::mouseClick(map.findChild<QWidget*>("Place Component"), Qt::LeftButton);
        PressKey(map, "Ctrl+K");
    });
    Pick("Tools/Control Panel");
    user.WillAcceptDialog([](QDialog& palette) { palette.findChild<QSlider*>()->setValue(9); });
    Pick("Tools/Color Preferences");

    // Plays a restart: from here on the settings are those loaded from the store, not the ones
    // changed above.
    ASSERT_TRUE(store.Save(settings));
    settings = store.Load();
    Start();
    // The slider set the red byte to 9, while green and blue stay at ff and 00.
    EXPECT_EQ(settings.colors.waveform.Trace(0).Hex(), 0x09ff00U);
    Context().OpenDocumentFile(scratch.Write("a.asc", "Version 4\nSHEET 1 880 680\n"));
    EXPECT_EQ(MenuEntry("Edit/Component")->text(), "&Component\tCtrl+K");
    QString chooser;
    user.WillUseDialog([&chooser](QDialog& dialog) { chooser = dialog.windowTitle(); });
    // Shows that the key works after the restart, not merely that the menu names it.
    Press("Ctrl+K");
    EXPECT_EQ(chooser, "Select Component Symbol");
}

}  // namespace
}  // namespace vorna
