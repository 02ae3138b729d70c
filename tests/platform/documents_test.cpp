/*
 * Opens, edits, saves, closes and arranges small text documents in a window and checks what the
 * user would find. The fixture registers the note type before a test opens its first file. Answers
 * and file choices are queued before the command that asks for them, and pending events are
 * settled before geometry or focus that depends on them is read. The Keys test stands apart: it
 * turns key events into shortcut names without a window.
 */
#include <QMdiArea>

#include "platform/commands/command_menu.h"
#include "platform/commands/keys.h"
#include "platform/commands/standard_commands.h"
#include "platform/documents/child_frame.h"
#include "tests/support/gui/gui_test.h"
#include "tests/support/gui/note_document.h"

namespace vorna {
namespace {

using testing::ElementsAre;

class Documents : public GuiTest {
protected:
    Documents() { RegisterNotes(context, TemplateId::Netlist); }

    NoteDocument& Open(const std::string& name) {
        // The file's text is its own name, so "a.cir" starts out as "a.cir" and each kExclaim adds
        // one "!" to it. Opening also rewrites the file, which undoes what an earlier case saved.
        return AsNote(context.OpenDocumentFile(scratch.Write(name, name)));
    }

    DocumentManager& documents = context.Documents();
};

TEST_F(Documents, ClosingAModifiedDocumentAsksAndObeys) {
    struct Case {
        Answer answer;
        bool closes;
        std::string file;
    };
    // Cancel has to come last, because it leaves the document open and modified, and a further
    // case would then find it instead of opening a fresh one.
    for (const Case& c : {Case{Answer::Yes, true, "a.cir!"}, Case{Answer::No, true, "a.cir"},
                          Case{Answer::Cancel, false, "a.cir"}}) {
        NoteDocument& note = Open("a.cir");
        Execute(kExclaim);
        user.WillAnswer(c.answer);
        note.GetView().Frame()->close();
        EXPECT_EQ(user.messages.back().text,
                  "Save changes to " + (scratch / "a.cir").string() + "?");
        EXPECT_EQ(documents.All().empty(), c.closes);
        EXPECT_EQ(scratch.Read("a.cir"), c.file);
    }
}

TEST_F(Documents, AFailedOrCancelledSaveKeepsTheDocumentOpenAndModified) {
    Document* note = documents.New(*context.Template(TemplateId::Netlist));
    Execute(kExclaim);
    // The first choice lies in a directory that does not exist, so writing fails; the empty one is
    // a file dialog that was cancelled.
    for (const auto& choice : {std::vector{scratch / "no/such/a.cir"}, {}}) {
        user.WillAnswer(Answer::Yes);
        user.WillChooseFiles(choice);
        EXPECT_FALSE(note->Close());
        EXPECT_TRUE(note->IsModified());
        // A failed save must not give the document the name it could not be saved under.
        EXPECT_EQ(note->Title(), "Netlist1");
    }
    user.WillChooseFiles({scratch / "a.cir"});
    Execute(cmd::kSave);
    EXPECT_FALSE(note->IsModified());
    EXPECT_EQ(note->GetView().Frame()->windowTitle(), "a.cir");
    // Just the save that succeeded enters the list; the failed path must not.
    EXPECT_THAT(settings.recentFiles, ElementsAre(scratch / "a.cir"));
}

TEST_F(Documents, AnOpenFileIsBroughtForwardUnderAnySpellingOfItsPath) {
    NoteDocument& first = Open("a.cir");
    Open("A.cir");
    // The "./" names the same file and finds the first document, whereas "A.cir" differs in case
    // and counts as a second one.
    EXPECT_EQ(context.OpenDocumentFile(scratch / "./a.cir"), &first);
    EXPECT_EQ(documents.ActiveDocument(), &first);
    EXPECT_EQ(documents.All().size(), 2);
}

TEST_F(Documents, RecentFilesAreTheLastTwelveWithoutRepeats) {
    for (int i = 0; i < 14; ++i) documents.AddRecentFile(scratch / std::to_string(i));
    // Adding 0 to 13 leaves 13 down to 2, newest first, so index 3 holds "10". Adding it again
    // moves it to the front without pushing out "2" at the end.
    documents.AddRecentFile(settings.recentFiles[3]);
    ASSERT_EQ(settings.recentFiles.size(), 12);
    EXPECT_EQ(settings.recentFiles.front(), scratch / "10");
    EXPECT_EQ(settings.recentFiles.back(), scratch / "2");
}

TEST_F(Documents, ClosingReturnsToThePreviousWindowAndKeepsItMaximised) {
    NoteDocument& first = Open("a.cir");
    EXPECT_TRUE(first.GetView().Frame()->isMaximized());
    Open("b.cir");
    NoteDocument& third = Open("c.cir");
    // The windows were last active in the order b, c, a. Closing a must therefore lead back to c
    // and not to b, the window opened right after it.
    first.GetView().Activate();
    Execute(cmd::kClose);
    SettleEvents();
    EXPECT_EQ(documents.ActiveDocument(), &third);
    EXPECT_TRUE(third.GetView().Frame()->isMaximized());
    EXPECT_EQ(window.focusWidget(), &third.GetView());
    EXPECT_EQ(documents.Area().subWindowList().size(), 2);
}

TEST_F(Documents, TilingSharesTheAreaWithTheActiveWindowFirst) {
    const CChildFrame* lower = Open("a.cir").GetView().Frame();
    const CChildFrame* upper = Open("b.cir").GetView().Frame();
    documents.TileHorizontally();
    SettleEvents();
    // The bottom() of a QRect is its last row inside, so one more gives the first row below; the
    // windows touch without a gap or an overlap.
    EXPECT_EQ(upper->geometry().bottom() + 1, lower->geometry().top());
    // The union of both rectangles equals the viewport only if they reach all of its edges.
    EXPECT_EQ(upper->geometry() | lower->geometry(), documents.Area().viewport()->rect());
    EXPECT_EQ(documents.ActiveView()->Frame(), upper);
}

TEST_F(Documents, ANewWindowBesideTiledOnesOpensWhollyInsideTheArea) {
    CChildFrame* first = Open("a.cir").GetView().Frame();
    // A first window opens maximised, and a window opened after a maximised one would be maximised
    // too, which would leave no placement to check.
    first->showNormal();
    const QRect area = documents.Area().viewport()->rect();
    first->setGeometry(0, 0, area.width() / 2, area.height() / 2);
    SettleEvents();
    const CChildFrame* added = Open("c.cir").GetView().Frame();
    SettleEvents();
    EXPECT_FALSE(added->isMaximized());
    EXPECT_TRUE(documents.Area().viewport()->rect().contains(added->geometry()))
        << added->geometry().x() << "," << added->geometry().y() << " " << added->geometry().width()
        << "x" << added->geometry().height();
}

TEST_F(Documents, WindowsOpenedBesideTiledOnesStayInsideTheArea) {
    Open("a.cir");
    Open("b.cir");
    documents.TileVertically();
    SettleEvents();
    const QRect area = documents.Area().viewport()->rect();
    // Several windows in a row matter here, since a placement that steps further each time might
    // leave the area only at a later one.
    for (const char* name : {"c.cir", "d.cir", "e.cir"}) {
        SCOPED_TRACE(name);
        const CChildFrame* frame = Open(name).GetView().Frame();
        SettleEvents();
        ASSERT_FALSE(frame->isMaximized());
        EXPECT_TRUE(area.contains(frame->geometry()));
    }
}

TEST_F(Documents, CommandsGoToTheViewBeforeTheDocumentAndTheFrame) {
    std::string handlers;
    CommandTarget frame;
    frame.Bind(cmd::kSave, [&] { handlers += "frame "; });
    context.Commands().AddTarget(frame);
    Execute(cmd::kSave);
    NoteDocument& note = Open("a.cir");
    note.Bind(cmd::kSave, [&] { handlers += "document "; });
    Execute(cmd::kSave);
    note.GetView().Bind(cmd::kSave, [&] { handlers += "view"; });
    Execute(cmd::kSave);
    // Each bind adds a target nearer to the user, and each Execute adds one word. Had a command
    // also reached the targets behind the first, words would repeat.
    EXPECT_EQ(handlers, "frame document view");
}

TEST_F(Documents, KeysAndMenusFollowTheShortcutTable) {
    NoteDocument& note = Open("a.cir");
    CommandMenu menu({}, {cmd::kSave, cmd::kRedo, kExclaim}, context.Commands(), nullptr);
    // Three commands go in but two texts come out: Redo is not listed.
    EXPECT_THAT(MenuTexts(menu), ElementsAre("Save\tCtrl+S", "Exclaim\tF2"));
    PressKey(window, "F2");
    EXPECT_EQ(note.text, "a.cir!");

    // Exclaim follows the key stored for PlaceComponent. Giving that action Ctrl+S takes the key
    // from Save and F2 from Exclaim, so of the two presses below only the second adds a mark. The
    // menu is not rebuilt, yet shows the new keys.
    settings.shortcuts[SchematicAction::PlaceComponent] = ParseShortcutText("Ctrl+S");
    EXPECT_THAT(MenuTexts(menu), ElementsAre("Save", "Exclaim\tCtrl+S"));
    PressKey(window, "F2");
    PressKey(window, "Ctrl+S");
    EXPECT_EQ(note.text, "a.cir!!");

    // F9 and Alt+Backspace both undo, and the two marks are used up by the first two presses.
    for (const char* undo : {"F9", "Alt+Backspace", "F9"}) PressKey(window, undo);
    EXPECT_EQ(note.text, "a.cir") << "the third is disabled";
}

TEST_F(Documents, APopupRunsTheCommandPickedFromIt) {
    NoteDocument& note = Open("a.cir");
    // The pick names the path through the menus by the texts shown, without the "&" and with the
    // label "Shout" that replaces the command's own.
    user.WillPick("More/Shout");
    context.Commands().ShowPopup({cmd::kUndo, {"&More", {{kExclaim, "Shout"}, cmd::kSave}}}, {});
    EXPECT_EQ(note.text, "a.cir!");
}

TEST(Keys, EventsGiveTheStoredNames) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::string text;
    };
    // A shifted sign is named by its key on a US keyboard followed by the sign, so ")" becomes
    // "Shift+0 )". The keypad is named for the plus but not for Home, and a key without a stored
    // name gives "(none)", whatever modifier is held.
    const Case kCases[] = {
        {Qt::Key_G, Qt::ControlModifier, "Ctrl+G"},
        {Qt::Key_F9, Qt::ShiftModifier, "Shift+F9"},
        {Qt::Key_ParenRight, Qt::ShiftModifier, "Shift+0 )"},
        {Qt::Key_Plus, Qt::ShiftModifier, "Shift+= +"},
        {Qt::Key_Plus, Qt::KeypadModifier, "Num. Pad +"},
        {Qt::Key_Home, Qt::KeypadModifier, "Home"},
        {Qt::Key_VolumeUp, Qt::AltModifier, "(none)"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ShortcutText(ShortcutOf(QKeyEvent(QEvent::KeyPress, c.key, c.modifiers))),
                  c.text);
    }
}

}  // namespace
}  // namespace vorna
