/*
 * Tests the main window from the outside: menus, tabs, opening files, the command line, files
 * handed over to a running program, update reminders and the saved window place. The fixture
 * registers simple note documents as both schematics and netlists, so documents can be opened,
 * changed and closed without the real editors. A test queues the answers and file choices first,
 * then acts through the menu, keys or Start(), and finally reads the documents, tabs, settings and
 * the messages collected in user. The last test checks the placement rules alone, without starting
 * the program.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include "app/file_open.h"
#include "app/frame/frame_geometry.h"
#include "app/frame/mdi_tab_ctrl.h"
#include "app/startup/update_prompts.h"
#include "platform/documents/child_frame.h"
#include "schematic/drawing/model_services.h"
#include "shell/controls/find_dialogs.h"
#include "tests/app/support/app_test.h"
#include "tests/support/gui/note_document.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class MainFrame : public AppTest {
protected:
    MainFrame() { Start(); }

    // Start() runs in the constructor of MainFrame, where virtual calls already reach this
    // override; from the constructor of AppTest they would not.
    void BeforeInitInstance() override {
        RegisterNotes(Context(), TemplateId::Schematic);
        RegisterNotes(Context(), TemplateId::Netlist);
    }

    // The file's content is its own name, so the text of the active document tells which file it
    // came from.
    NoteDocument& Open(const std::string& name) {
        return AsNote(Context().OpenDocumentFile(scratch.Write(name, name)));
    }

    NoteDocument& Active() { return AsNote(Documents().ActiveDocument()); }

    // A hidden tab bar gives an empty list even if it holds tabs, so expecting no elements is a
    // check of visibility.
    QStringList ShownTabs() {
        QStringList titles;
        const MdiTabCtrl& tabs = Frame().Tabs();
        for (int tab = 0; tabs.isVisible() && tab < tabs.count(); ++tab)
            titles << tabs.tabText(tab);
        return titles;
    }
};

TEST_F(MainFrame, MenusAndTitleFollowTheActiveWindow) {
    EXPECT_THAT(MenuTexts(*Frame().menuBar()), ElementsAre("File", "Tools", "Window", "Help"));
    EXPECT_FALSE(MenuEntry("Window/Close Everything")->isEnabled());
    Open("a.asc");
    SettleEvents();
    EXPECT_EQ(Frame().windowHandle()->title(), "Ambrelune Wendril - a.asc");
    EXPECT_FALSE(MenuEntry("Edit/Undo")->isEnabled());
    // Exclaim changes the note and Undo takes the change back. The file saved here and reopened
    // from the recent files below must therefore hold "a.asc" again.
    Pick("Edit/Exclaim");
    Pick("Edit/Undo");
    Pick("File/Save");
    Pick("File/Close");
    EXPECT_EQ(MenuEntry("Edit"), nullptr);
    EXPECT_EQ(Frame().windowHandle()->title(), "Ambrelune Wendril");
    Pick("File/1 a.asc");
    EXPECT_EQ(Active().text, "a.asc");

    // The window list marks the active window and shows no box beside the others.
    Open("b.cir");
    SettleEvents();
    EXPECT_TRUE(MenuEntry("Window/2 b.cir")->isChecked());
    EXPECT_FALSE(MenuEntry("Window/1 a.asc")->isCheckable());
    Pick("Window/1 a.asc");
    EXPECT_EQ(Active().text, "a.asc");
    EXPECT_TRUE(MenuEntry("Window/1 a.asc")->isChecked());
    EXPECT_FALSE(MenuEntry("Window/2 b.cir")->isCheckable());
}

TEST_F(MainFrame, TabsAreSortedAndShowFromTwoWindowsOn) {
    NoteDocument& first = Open("b.asc");
    EXPECT_THAT(ShownTabs(), ElementsAre());
    Open("C.cir");
    Open("a.cir");
    // The order ignores case: by character code "C.cir" would come before "a.cir". Saving b.asc as
    // d.asc then has to move its tab to the end.
    EXPECT_THAT(ShownTabs(), ElementsAre("a.cir", "b.asc", "C.cir"));
    first.SaveTo(scratch / "d.asc");
    EXPECT_THAT(ShownTabs(), ElementsAre("a.cir", "C.cir", "d.asc"));

    Documents().TileVertically();
    MdiTabCtrl& tabs = Frame().Tabs();
    // Tab 2 is d.asc, the window opened first. Tiling beforehand leaves the windows unmaximized,
    // so the double click has something to change.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
    EXPECT_EQ(&Active(), &first);
    QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
    EXPECT_TRUE(first.GetView().Frame()->isMaximized());

    // A right click offers the tab's own window menu.
    user.WillPick("Close");
    const QPoint onA = tabs.tabRect(0).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, onA, tabs.mapToGlobal(onA));
    // sendEvent() delivers the event before it returns, so the pick queued above has closed a.cir
    // by the time the tabs are read.
    QApplication::sendEvent(&tabs, &click);
    EXPECT_THAT(ShownTabs(), ElementsAre("C.cir", "d.asc"));

    // The handler runs while the preview is open and must find the tabs hidden; once Pick()
    // returns, both are back.
    user.WillUseDialog([this](QDialog&) { EXPECT_THAT(ShownTabs(), ElementsAre()); });
    Pick("File/Print Preview");
    EXPECT_EQ(ShownTabs().size(), 2);
    Pick("Window/Window Tabs");
    EXPECT_THAT(ShownTabs(), ElementsAre());
}

TEST_F(MainFrame, NewSchematicsTakeTheNextFreeDraftName) {
    // These two are just files on disk and not open windows, yet their numbers count as taken, so
    // the first new sheet becomes Draft3 and the second Draft4.
    scratch.Write("Draft1.asc", "");
    scratch.Write("Draft2.asc", "");
    Press("Ctrl+N");
    Press("Ctrl+N");
    EXPECT_THAT(ShownTabs(), ElementsAre("Draft3.asc", "Draft4.asc"));
    EXPECT_TRUE(settings.recentFiles.empty());
    // Replacing the hook makes the program believe that a run is going on, without starting one.
    Context().Hooks().isRunLocked = [] { return true; };
    EXPECT_FALSE(MenuEntry("File/New Schematic")->isEnabled());
}

TEST_F(MainFrame, FileOpenOffersToCreateWhatIsMissing) {
    // Creates the directory sub without a.raw in it, so that the first choice names a missing file
    // in an existing place.
    scratch.Write("sub/other", "");
    // One pick of the menu entry uses up the three choices. A missing .raw file is refused, a
    // declined .cir brings the file dialog back, and accepting new.asc ends the loop. The second
    // request must propose sub, where the first choice was made.
    user.WillChooseFiles({scratch / "sub/a.raw"});
    user.WillChooseFiles({scratch / "declined.cir"});
    user.WillAnswer(Answer::No);
    user.WillChooseFiles({scratch / "new.asc"});
    user.WillAnswer(Answer::Yes);
    Pick("File/Open...");
    EXPECT_THAT(user.MessageTexts(),
                ElementsAre(HasSubstr("verify the correct filename"),
                            HasSubstr("a new netlist file?"), HasSubstr("a new schematic?")));
    EXPECT_EQ(user.fileRequests.at(1).proposal, scratch / "sub");
    EXPECT_EQ(Active().text, "Version 4\nSHEET 1 880 680\n");
    EXPECT_FALSE(exists(scratch / "declined.cir"));
}

TEST_F(MainFrame, FileOpenPutsTheLastKindsFilterFirst) {
    // Two files are opened at once and the last is a netlist, so the netlist patterns must come
    // first in the next dialog.
    user.WillChooseFiles({scratch.Write("a.asc", ""), scratch.Write("b.net", "")});
    Pick("File/Open...");
    EXPECT_FALSE(Active().GetView().Frame()->isMaximized());
    // An empty choice stands for a cancelled dialog; the request is still recorded with its
    // filters.
    user.WillChooseFiles({});
    Pick("File/Open...");
    const std::vector<FileFilter>& filters = user.fileRequests.at(1).filters;
    EXPECT_EQ(filters.at(0).patterns, "*.cir;*.net;*.sp;*.spi");
    EXPECT_EQ(filters.at(1).patterns, "*.asc;*.app");
    EXPECT_EQ(FileOpenFilters(5, true).front().patterns, "*.asc;*.sch;*.app");
}

TEST_F(MainFrame, InAProjectModeAnIniFileBecomesTheProject) {
    const auto shrink = [this] {
        return Context().Shared<ModelServices>().Project().GlobalConstantByName("shrink");
    };
    // The constant's value is the second item after the equals sign, so "1, 0.9" is read back as
    // "0.9".
    const std::filesystem::path active =
        scratch.Write("job/chip.ini", "[GlobalConstants]\nshrink = 1, 0.9\n");
    const std::filesystem::path other =
        scratch.Write("other.ini", "[GlobalConstants]\nshrink = 1, 0.5\n");
    settings.stored.Set(R"(Software\QJX\Dorvane\ActiveProject)", "ProjectIniFile", active.string());
    Start({"-Dorvane"});
    EXPECT_EQ(shrink(), "0.9");
    EXPECT_EQ(settings.workingDirectory, active.parent_path());
    EXPECT_EQ(settings.recentFiles.at(0), active);

    user.WillChooseFiles({other});
    Pick("File/Open...");
    EXPECT_EQ(shrink(), "0.5");
    // Choosing an ini file in the dialog switches the project without opening a window.
    // OpenDocumentFile() below both switches the project and shows the file as a netlist.
    EXPECT_TRUE(Documents().All().empty());
    EXPECT_EQ(settings.recentFiles.at(0), other);

    const Document* shown = Context().OpenDocumentFile(active);
    ASSERT_TRUE(shown);
    EXPECT_EQ(&shown->Template(), Context().Template(TemplateId::Netlist));
    EXPECT_EQ(shrink(), "0.9");
    // A file that does not exist opens nothing and must leave the current project in force.
    EXPECT_FALSE(Context().OpenDocumentFile(scratch / "gone.ini"));
    EXPECT_EQ(shrink(), "0.9");
}

TEST_F(MainFrame, CancellingASaveQuestionStopsExitButNotCloseEverything) {
    Open("a.asc");
    Open("b.asc").SetModified();
    Open("c.asc");
    // Just b.asc has changes to ask about. Cancel keeps all three windows when exiting, while
    // Close Everything still closes a.asc and c.asc and leaves b.asc. The answer is queued again
    // because the first question uses it up.
    user.WillAnswer(Answer::Cancel);
    Pick("File/Exit");
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Documents().All().size(), 3);
    user.WillAnswer(Answer::Cancel);
    Pick("Window/Close Everything");
    EXPECT_THAT(Documents().All(), ElementsAre(&Active()));
    EXPECT_EQ(Active().Title(), "b.asc");
}

TEST_F(MainFrame, HelpTopicsAndF1ShowTheHelpPageOrNameItInWineMode) {
    QStringList shown;
    const auto read = [&shown](QDialog& dialog) {
        // Title and text are kept together, so one comparison shows that the menu and F1 lead to
        // the same page.
        shown << dialog.windowTitle() + ": " + dialog.findChild<QPlainTextEdit*>()->toPlainText();
    };
    user.WillUseDialog(read);
    Pick("Help/Help Topics");
    user.WillUseDialog(read);
    Press("F1");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_THAT(shown[0].toStdString(), HasSubstr("Help: VORNA HELP"));
    EXPECT_EQ(shown[0], shown[1]);

    Start({"-WINE"});
    Press("F1");
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("resources/help/help.txt")));
}

TEST_F(MainFrame, FindGoesToTheActiveWindowAndRepeats) {
    NoteDocument& first = Open("a.asc");
    Press("Ctrl+F");
    auto* dialog = Frame().findChild<FrameFindDialog*>();
    dialog->SetText("R1");
    Click(*dialog, "Find Next");
    NoteDocument& second = Open("b.cir");
    // The search is not typed again: the menu entry repeats "R1" in b.cir, the active window by
    // now, and a.asc must not be searched a second time.
    Pick("Edit/Find");
    EXPECT_THAT(first.searches, ElementsAre("R1"));
    EXPECT_THAT(second.searches, ElementsAre("R1"));
}

TEST_F(MainFrame, TheCommandLinesFileOpensOrEndsTheProgram) {
    // Start() gives no value while the program goes on running and an exit code when it is to end,
    // as the two failing command lines below show.
    EXPECT_EQ(Start({scratch.Write("a.cir", "")}), std::nullopt);
    EXPECT_TRUE(Active().openedFromCommandLine);
    EXPECT_FALSE(Open("b.cir").openedFromCommandLine);
    EXPECT_EQ(Start({"missing.cir"}), 1);
    EXPECT_EQ(Start({"/pt", "a.cir", "no such printer"}), 1);
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("not found"), HasSubstr("print job")));
}

TEST_F(MainFrame, AFailedHandOverIsShownAloneAndEndsTheProgram) {
    const std::string failure = "Could not update old Quendravile executable -- Out of disk space?";
    // The file named after the failure text must not be opened: the message is shown, the window
    // stays hidden and the exit code is still success.
    EXPECT_EQ(Start({"-HandOverFailed", failure, scratch.Write("a.cir", "")}), EXIT_SUCCESS);
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, failure);
    EXPECT_EQ(user.messages[0].title, "Relodex");
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(user.messages[0].staysOnTop);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_TRUE(Documents().All().empty());
}

TEST_F(MainFrame, AHandedOverFileIsReadAnewAfterAskingAboutChanges) {
    Open("a.cir").SetModified();
    scratch.Write("a.cir", "newer");
    user.WillAnswer(Answer::Cancel);
    // HandOverFile() returns before the document has been dealt with, so its effect has to be
    // awaited. Cancel keeps the changed window; No further down drops the changes and reads
    // "newer" from the disk.
    ASSERT_TRUE(HandOverFile("a.cir"));
    ASSERT_TRUE(WaitUntil([this] { return !user.messages.empty(); }));
    EXPECT_EQ(Active().text, "a.cir");

    user.WillAnswer(Answer::No);
    ASSERT_TRUE(HandOverFile("a.cir"));
    ASSERT_TRUE(WaitUntil([this] { return Active().text == "newer"; }));
    EXPECT_TRUE(Active().openedFromCommandLine);
    // With the program gone there is no instance left to take the file, so the hand-over reports
    // false.
    app.reset();
    EXPECT_FALSE(HandOverFile("a.cir"));
}

TEST_F(MainFrame, AnUpdateNeedsOneInstanceAndNoDocuments) {
    Open("a.asc");
    {
        // A second channel in the same process counts as another instance. The inner block ends
        // its life before the next attempt, which has to succeed.
        const InstanceChannel another({});
        EXPECT_FALSE(ClearWayForUpdate(Documents()));
        EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("only be one instance")));
    }
    user.WillAnswer(Answer::Yes);
    EXPECT_TRUE(ClearWayForUpdate(Documents()));
    EXPECT_TRUE(Documents().All().empty());
}

TEST_F(MainFrame, ADeclinedReminderRestsForFifteenDays) {
    // Days are counted from the release time in seconds, 86400 to a day. No question comes on day
    // 44, but one does on day 46. After the No, day 60 is 14 days later and stays quiet, while day
    // 62 is 16 days later and asks again.
    const auto day = [](int days) { return UpdateSettings::kReleaseTime + days * 86400; };
    EXPECT_FALSE(AskToUpdateIfDue(store, settings, day(44)));
    user.WillAnswer(Answer::No);
    EXPECT_FALSE(AskToUpdateIfDue(store, settings, day(46)));
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("was 46 days ago")));
    // Loading the settings again shows that the refusal was stored and not just remembered in
    // memory.
    settings = store.Load();
    EXPECT_FALSE(AskToUpdateIfDue(store, settings, day(60)));
    user.WillAnswer(Answer::Yes);
    EXPECT_TRUE(AskToUpdateIfDue(store, settings, day(62)));
}

TEST_F(MainFrame, TheWindowsPlaceIsSavedWhenItCloses) {
    Frame().setGeometry(10, 20, 1100, 750);
    Frame().close();
    // The order is left, right, top, bottom: x 10 plus width 1100 gives 1110, and y 20 plus height
    // 750 gives 770.
    EXPECT_EQ(settings.windowRectangle, (WindowRectangle{10, 1110, 20, 770}));
    Start({"-max"});
    Frame().close();
    // A maximized window is saved as this special rectangle, which InitialPlacement() turns back
    // into a maximized frame, as the second case of the next test shows.
    EXPECT_EQ(settings.windowRectangle, (WindowRectangle{0, -1, 0, -1}));
}

TEST(FrameGeometry, ASavedRectangleIsUsedOnlyIfItIsWithinReach) {
    // The fallback is half the 1024 by 768 screen in both directions, centred: 1024/4 = 256 and
    // 768/4 = 192 for the corner.
    const QRect half(256, 192, 512, 384);
    // The first case is usable: 810 - 10 = 800 wide and 620 - 20 = 600 high. The others fall back
    // to half, namely the maximized mark, an empty rectangle, one far to the right, one ending at
    // 99 and one ending a pixel beyond the width of 1024.
    const std::pair<WindowRectangle, FramePlacement> kCases[] = {
        {{10, 810, 20, 620}, {QRect(10, 20, 800, 600)}},
        {{0, -1, 0, -1}, {half, true}},
        {{0, 0, 0, 0}, {half}},
        {{5000, 5100, 0, 600}, {half}},
        {{-500, 99, 0, 600}, {half}},
        {{0, 1025, 0, 600}, {half}},
    };
    // The right edge differs in each case, so printing it identifies the one that failed.
    for (const auto& [saved, placement] : kCases) {
        EXPECT_EQ(InitialPlacement(saved, {1024, 768}, false), placement) << saved.right;
    }
    EXPECT_EQ(InitialPlacement({}, {1024, 768}, true).rectangle, QRect(0, 0, 1024, 735));
}

}  // namespace
}  // namespace vorna
