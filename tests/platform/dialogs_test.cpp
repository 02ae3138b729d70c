/*
 * Drives forms, text conversion and real dialogs through the steps a user would take. The form
 * tests script the user first and then call EditPin, which builds a dialog and runs it to its end.
 * The RealDialogs tests set a timer going before a modal window opens, because the call that opens
 * it returns only after the window has closed.
 */
#include <QFileDialog>
#include <QMessageBox>
#include <future>

#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using testing::ElementsAre;

enum class Side { Left, Right };

struct Pin {
    std::string name = "10\xB5";
    // One third has no finite decimal form, so storing an untouched field back from its displayed
    // text would change it, and the exact comparison would notice.
    double gain = 1.0 / 3;
    double limit = 1;
    Side side = Side::Left;

    bool operator==(const Pin&) const = default;
};

bool EditPin(Pin& pin) {
    FormDialog dialog("Pin");
    Form form = dialog.Body();
    form.Text("&Name:", pin.name);
    form.Number("&Gain:", pin.gain);
    form.Number("&Limit:", pin.limit);
    form.Group("Side").Radios(pin.side, {"Left", "Right"});
    return dialog.Run();
}

TEST(Form, OkStoresWhatWasEditedAndLeavesTheRestExact) {
    ScriptedUser user;
    user.WillUseDialog([](QDialog& dialog) {
        Fill(dialog, "Limit", "4.7k");
        Click(dialog, "Right");
        Click(dialog, "OK");
    });
    Pin pin;
    EXPECT_TRUE(EditPin(pin));
    // Name and gain keep their defaults in the expected value, so this also checks the fields that
    // nobody touched.
    EXPECT_EQ(pin, (Pin{.limit = 4700, .side = Side::Right}));
}

TEST(Form, ABadNumberIsRefusedAndNothingIsStored) {
    ScriptedUser user;
    user.WillAcceptDialog([](QDialog& dialog) {
        Fill(dialog, "Name", "other");
        Fill(dialog, "Limit", "1.2.3");
    });
    Pin pin;
    EXPECT_FALSE(EditPin(pin));
    // The new name was valid, yet one bad field holds back the whole form.
    EXPECT_EQ(pin, Pin{});
    EXPECT_THAT(user.MessageTexts(), ElementsAre("Please enter a number."));
}

TEST(Text, EveryByteSurvivesTheWidgetsAndMessagesReadUtf8Paths) {
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte) bytes += static_cast<char>(byte);
    EXPECT_EQ(ToLatin1(ToQString(bytes)), bytes);
    // The Greek mu is not in Latin-1 and becomes the micro sign, while the omega is spelt out. The
    // expected literal is split because "\xB5F" would be read as one longer hexadecimal escape.
    EXPECT_EQ(ToLatin1(QString("1\u03BCF 2\u03A9")),
              "1\xB5"
              "F 2ohm");
    EXPECT_EQ(DisplayText("1\xB5 in /tmp/\xC3\xA4.asc"), QString("1µ in /tmp/ä.asc"));
}

/// Runs `use` on the next real modal window.
template <class Window>
void WhenShown(std::function<void(Window&)> use) {
    // The timer can fire only once an event loop runs, which is the one inside the modal window.
    // Call this before opening the window.
    QTimer::singleShot(0,
                       [use] { use(dynamic_cast<Window&>(*QApplication::activeModalWidget())); });
}

TEST(RealDialogs, AWorkerThreadsQuestionIsShownOnTheGuiThreadAsPlainText) {
    auto answer = std::async(std::launch::async, [] {
        return Ask({"<b>100%s</b>", Buttons::YesNoCancel});
    });
    // The worker's box appears at an unknown moment, so the timer keeps looking for it. Waiting on
    // the future directly would block the GUI thread that has to show the box.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        EXPECT_EQ(box->text(), "<b>100%s</b>");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        Click(*box, "No");
    });
    poll.start(1);
    ASSERT_TRUE(WaitUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(answer.get(), Answer::No);
}

TEST(RealDialogs, OnlyABoxThatAsksStaysAboveOtherWindows) {
    for (const bool staysOnTop : {false, true}) {
        WhenShown<QMessageBox>([staysOnTop](QMessageBox& box) {
            EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), staysOnTop);
            Click(box, "OK");
        });
        EXPECT_EQ(Ask({.text = "Gone", .staysOnTop = staysOnTop}), Answer::Ok);
    }
}

TEST(RealDialogs, OpeningManyTakesSeveralFilesOrANewName) {
    const ScratchDirectory scratch;
    const auto a = scratch.Write("a.cir", "");
    const auto b = scratch.Write("b.cir", "");
    const auto choose = [&](const QString& typed) {
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            Click(dialog, "Open");
            // If the dialog refuses the name it stays open; rejecting it lets the call return, and
            // the test fails on its paths instead of hanging.
            if (dialog.isVisible()) dialog.reject();
        });
        return ChooseFiles({.mode = FileDialogMode::OpenMany,
                            .proposal = scratch.Path(),
                            .filters = ParseFileFilters("A (*.a)|*.a|Decks (*.cir)|*.cir;*.sp||"),
                            .filterIndex = 1});
    };
    EXPECT_THAT(choose("\"a.cir\" \"b.cir\"").paths, ElementsAre(a, b));
    const FileChoice choice = choose("new.asc");
    EXPECT_THAT(choice.paths, ElementsAre(scratch / "new.asc"));
    EXPECT_EQ(choice.filterIndex, 1);
}

}  // namespace
}  // namespace vorna
