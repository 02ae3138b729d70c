/*
 * Exercises what the application context offers to its windows: opening documents by file name,
 * the status line and the busy window. Tests that open files first register a note document for
 * the templates they need. Changes to the settings are made directly on the object that the
 * context uses, and take effect with the next call.
 */
#include "shell/busy_window.h"
#include "tests/support/gui/gui_test.h"
#include "tests/support/gui/note_document.h"

namespace vorna {
namespace {

using Shell = GuiTest;

// The numbers are positions in the enumeration, with -1 for no known kind. Case is ignored, and
// the extension must belong to the last part of the path, so "a.asc/deck" has none. The extension
// .defs alone is not enough, as "a.defs" shows next to "Plot.defs".
TEST(DocumentKinds, FollowTheExtensionOfTheFileName) {
    const std::pair<const char*, int> kCases[] = {
        {"a.ASC", 0}, {"a.sp", 1},        {"a.fft", 2},   {"a.bead", 3},      {"a.sym", 4},
        {"a.app", 5}, {"x/Plot.defs", 6}, {"a.defs", -1}, {"a.asc/deck", -1}, {"a.scd", -1},
    };
    for (const auto& [path, kind] : kCases) {
        EXPECT_EQ(static_cast<int>(DocumentKindOfPath(path)), kind) << path;
    }
}

TEST_F(Shell, DemoCircuitsOpenAsTheOptionSaysButOnlyOnce) {
    RegisterNotes(context, TemplateId::Schematic);
    RegisterNotes(context, TemplateId::Demo);
    const Document* demo = context.OpenDocumentFile(scratch.Write("a.app", ""));
    EXPECT_EQ(&demo->Template(), context.Template(TemplateId::Demo));
    settings.operation.openDemosAsSchematics = true;
    // The option has changed by now, yet a path that is already open gives back its existing
    // document.
    EXPECT_EQ(context.OpenDocumentFile(scratch / "a.app"), demo);
    EXPECT_EQ(&context.OpenDocumentFile(scratch.Write("b.app", ""))->Template(),
              context.Template(TemplateId::Schematic));
}

TEST_F(Shell, AMissingWaveformFileIsSaidToBeNotFound) {
    RegisterNotes(context, TemplateId::Waveform);
    const std::filesystem::path missing = scratch / "gone.raw";
    EXPECT_EQ(context.OpenDocumentFile(missing), nullptr);
    EXPECT_THAT(user.MessageTexts(), testing::ElementsAre(missing.string() + " was not found."));
}

// An ohm counts as a unit after an equals sign, up to the end of the text, or inside square
// brackets, up to the closing one. So in "1ohm, R = 2ohm, 3ohm" the first stays and the other two
// change. The spelling has to be in lower case.
TEST_F(Shell, TheStatusLineShowsOhmAsOmegaOnlyWhereItIsAUnit) {
    const std::pair<const char*, const char*> kCases[] = {
        {"R = 10ohm, 2ohm", "R = 10\u03A9, 2\u03A9"},
        {"10ohm", "10ohm"},
        {"ohm [10ohm] ohm", "ohm [10\u03A9] ohm"},
        {"[1ohm] 2ohm]", "[1\u03A9] 2ohm]"},
        {"1ohm, R = 2ohm, 3ohm", "1ohm, R = 2\u03A9, 3\u03A9"},
        {"R = 1Ohm", "R = 1Ohm"},
    };
    for (const auto& [text, shown] : kCases) {
        context.Status().ShowStatusText(text);
        EXPECT_EQ(context.Status().ShownText(), QString(shown));
    }
    settings.waveforms.useOmegaForOhm = false;
    context.Status().ShowStatusText("R = 1ohm");
    EXPECT_EQ(context.Status().ShownText(), "R = 1ohm");
}

TEST_F(Shell, TheStatusLineCountsRunsAndObeysItsHolds) {
    StatusLine& status = context.Status();
    status.SetSteppedRun(3, 10);
    status.ShowStatusText("Transient");
    // A hint hold stops ShowStatusText, but not the call meant to write over hints; an engine hold
    // stops that one as well.
    status.SetHintHold(true);
    status.ShowStatusText("held back");
    EXPECT_EQ(status.ShownText(), "[Run: 3/10] Transient");

    // Zero steps take the run counter away, so the next text appears without a prefix.
    status.SetSteppedRun(0, 0);
    status.ShowStatusTextOverHint("Reading");
    status.SetEngineHold(true);
    status.ShowStatusTextOverHint("held back");
    EXPECT_EQ(status.ShownText(), "Reading");
}

TEST_F(Shell, ThereIsOneBusyWindowAtMostAndItRemovesItself) {
    // Counts the visible frames alone, since a closed one may remain a child of the window until
    // it is deleted.
    const auto count = [this] {
        return std::ranges::count_if(window.findChildren<QFrame*>(), [](const QFrame* frame) {
            return dynamic_cast<const BusyWindow*>(frame) && frame->isVisible();
        });
    };
    // No document is open yet, and without a view there is nothing to show the window on.
    context.ShowBusyWindow("No view");
    EXPECT_EQ(count(), 0);
    RegisterNotes(context, TemplateId::Netlist);
    context.OpenDocumentFile(scratch.Write("a.cir", ""));
    // The hour makes sure that the first window cannot expire by itself, so the count of one below
    // proves that the second replaced it.
    context.ShowBusyWindow("One", std::chrono::hours(1));
    context.ShowBusyWindow("Two");
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(WaitUntil([&] { return count() == 0; }));
}

}  // namespace
}  // namespace vorna
