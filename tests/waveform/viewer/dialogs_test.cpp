/*
 * Drives the dialogs of the waveform viewer through real plot windows, the way a user would. A
 * fixture or test shows the plot of a small circuit, queues callbacks with WillUseDialog and then
 * runs the command that opens the dialog in which the next callback acts. Callbacks therefore have
 * to be queued before the command, in the order in which the dialogs open, nested ones included.
 * Results are read back from the panes, the recorded messages or files in the scratch directory,
 * and F9 stands for undo. Many expected numbers come from a low pass with a time constant of 1 ms.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <numbers>
#include <optional>

#include "base/number_parse.h"
#include "shell/controls/omega_edit.h"
#include "tests/waveform/viewer/support/plot_window_test.h"
#include "waveform/data/expression/plot_defs.h"
#include "waveform/viewer/dialogs/cursor_readouts.h"
#include "waveform/viewer/dialogs/expression_check.h"
#include "waveform/viewer/dialogs/eye_dialog.h"
#include "waveform/viewer/dialogs/fast_access_dialog.h"
#include "waveform/viewer/dialogs/visible_traces_dialog.h"
#include "waveform/viewer/model/cursors/window_cursors.h"

namespace vorna {
namespace {

using namespace cmd::plot;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

/// Types into a limit field as the user does.
void Type(const QWidget& parent, const QString& label, const QString& text) {
    Control<COmegaEdit>(parent, label).SetTextAndNotify(text);
}

QString FieldText(const QWidget& parent, const QString& label) {
    return Control<QLineEdit>(parent, label).text();
}

// Parses what the field displays, so a check can be no finer than the digits shown: "801.3mV"
// gives 0.8013.
double FieldValue(const QWidget& parent, const QString& label) {
    return ParseValueCaseSensitive(FieldText(parent, label).toStdString());
}

QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int row = 0; row < list.count(); ++row) items << list.item(row)->text();
    return items;
}

// V(in) stands at 1 V, so V(out) is 1 - exp(-t / 1 ms) over the 5 ms of the run. The numbers
// expected from this fixture are worked out from that curve.
class TransientDialogs : public PlotWindowTest {
protected:
    TransientDialogs() { Show(kLowPass + ".tran 0 5m 0 1u", {"V(out)"}); }
};

// Blanks separate expressions unless they stand inside parentheses, so the last text typed here
// holds two expressions. A bad expression keeps the dialog open for correction.
TEST_F(TransientDialogs, AddTracesFiltersInsertsAndCompilesEachExpression) {
    user.WillUseDialog([](QDialog& dialog) {
        auto& list = *dialog.findChild<QListWidget*>();
        auto& filter = *dialog.findChild<QGroupBox*>()->findChild<QLineEdit*>();
        auto& expressions = Control<QLineEdit>(dialog, "Expression(s) to add");
        EXPECT_EQ(filter.text(), "*");
        EXPECT_THAT(Items(list), ElementsAre("V(in)", "V(out)", "I(C1)", "I(R1)", "I(V1)", "time"));
        // The filter ignores case and matches a part of the name. Blanks around it are dropped, so
        // " * " lists everything again.
        filter.setText("i(");
        EXPECT_THAT(Items(list), ElementsAre("I(C1)", "I(R1)", "I(V1)"));
        filter.setText(" * ");
        // Making a row current appends its name to the text, after a blank if there is text
        // already.
        list.setCurrentRow(0);
        list.setCurrentRow(1);
        EXPECT_EQ(expressions.text(), "V(in) V(out)");

        expressions.setText("V(in) V(nowhere) V(out)");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        // The selection marks the expression at fault together with the blank before it, so typing
        // would replace just that one.
        EXPECT_EQ(expressions.selectedText(), " V(nowhere)");
        expressions.setText("(V(in) - V(out))*I(R1)  V(in)");
        dialog.accept();
    });
    Execute(kAddTrace);
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("nowhere")));
    EXPECT_THAT(TraceTexts(), UnorderedElementsAre("V(out)", "(V(in)-V(out))*I(R1)", "V(in)"));
    const PlotTrace& power = Pane().traces[Pane().FindTraceByText("(V(in)-V(out))*I(R1)").value()];
    // Volts times amperes puts the trace on an axis in watts.
    EXPECT_EQ(Pane().yAxes[power.axisIndex].unitText, "W");
}

TEST_F(TransientDialogs, ADoubleClickAddsTheNameAndCloses) {
    user.WillUseDialog([](QDialog& dialog) {
        auto& list = *dialog.findChild<QListWidget*>();
        QListWidgetItem* item = list.item(3);
        const QPoint at = list.visualItemRect(item).center();
        // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to
        // the list. The single click before the double click must not add the name a second time.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    });
    Execute(kAddTrace);
    EXPECT_THAT(TraceTexts(), ElementsAre("V(out)", "I(R1)"));
}

// The average of V(out) over 5 ms is 1 - (1 - exp(-5)) / 5 = 0.8013. The mean square is 1 - 2 *
// 0.19865 + 0.1 = 0.7027, whose root is the RMS value 0.8383.
TEST_F(TransientDialogs, CtrlClickOnANameMeasuresTheTrace) {
    view->Doc().AddProbeTrace("(V(in)-V(out))*I(R1)");
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Waveform: V(out)");
        EXPECT_EQ(FieldText(dialog, "Average"), "801.3mV");
        EXPECT_EQ(FieldText(dialog, "RMS"), "838.3mV");
        EXPECT_EQ(dialog.focusWidget(), &Control<QLineEdit>(dialog, "Average"));
    });
    ClickAt(Label(0), Qt::LeftButton, Qt::ControlModifier);
    user.WillUseDialog([](QDialog& dialog) {
        // The power in the resistor is 1 mW * exp(-2t / 1 ms). Its energy is 1 mW * 0.5 ms = 500
        // nJ, and spread over 5 ms that is an average of 100 uW.
        EXPECT_NEAR(FieldValue(dialog, "Average"), 100e-6, 0.5e-6);
        EXPECT_EQ(FieldText(dialog, "Integral"), "500nJ");
    });
    ClickAt(Label(1), Qt::LeftButton, Qt::ControlModifier);
}

TEST_F(TransientDialogs, TheCursorReadoutFollowsTheCursorsAndClosingItDetachesThem) {
    ClickAt(Label(0));
    // The reference serves for the whole test: closing hides the window without destroying it, and
    // the next click on the label shows it again.
    QDialog& readout = view->Dialogs().Traces().Readouts().RealWindow();
    ASSERT_TRUE(readout.isVisible());
    // The test does not fix where the cursor lands. It reads the time from the window and requires
    // the value to lie on the curve at that time.
    const double horizontal = FieldValue(readout, "Horz");
    EXPECT_NEAR(FieldValue(readout, "Vert"), 1 - std::exp(-horizontal / 1e-3), 2e-3);
    // With one cursor the second group box is disabled; the third is enabled once the second
    // cursor is attached.
    EXPECT_FALSE(readout.findChildren<QGroupBox*>()[1]->isEnabled());

    AttachCursor(view->Plot(), Pane(), 1, 0);
    view->ShowCursors();
    EXPECT_TRUE(readout.findChildren<QGroupBox*>()[2]->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(readout, "Freq").isVisible());
    // Closing the readout, like Esc further down, takes the cursors off the plot as well.
    readout.close();
    EXPECT_FALSE(Pane().cursors[0].shown || Pane().cursors[1].shown);

    ClickAt(Label(0));
    ASSERT_TRUE(readout.isVisible());
    PressKey(readout, "Esc");
    EXPECT_FALSE(readout.isVisible());
    EXPECT_FALSE(Pane().cursors[0].shown);

    // It stands on screen only while its window is the active one.
    view->Activate();
    ClickAt(Label(0));
    // The copy gives the second document a file of its own. Opening it makes another window the
    // active one, which hides the readout but leaves the cursor attached, so the readout can come
    // back later.
    std::filesystem::copy_file(view->Doc().Path(), scratch / "other.raw");
    ASSERT_TRUE(CRawDoc::Open(context, scratch / "other.raw", {}));
    // Pending events have to run before the change of the active window shows in the readout.
    SettleEvents();
    EXPECT_FALSE(readout.isVisible());
    view->Activate();
    SettleEvents();
    EXPECT_TRUE(readout.isVisible());
    EXPECT_TRUE(Pane().cursors[0].shown);
}

// A widget created with the owner as its parent would report the owner as its window and would
// outlive the readouts. Comparing the widgets before, during and after finds such strays.
TEST(CursorReadoutWindows, GoWithEverythingInThem) {
    QWidget owner;
    const QWidgetList before = QApplication::allWidgets();
    // The optional lets the test destroy the readouts while their owner still lives, so the
    // owner's destructor cannot clear up after them unnoticed.
    std::optional<CursorReadouts> readouts(std::in_place, &owner, CursorReadouts::Handlers{});
    for (QWidget* widget : QApplication::allWidgets()) {
        if (before.contains(widget)) continue;
        EXPECT_TRUE(widget->window() == &readouts->RealWindow() ||
                    widget->window() == &readouts->ComplexWindow())
            << widget->metaObject()->className() << " belongs to no readout window";
    }
    readouts.reset();
    EXPECT_EQ(QApplication::allWidgets().size(), before.size());
}

// A top equal to the bottom counts as an empty range: a message comes up and the dialog stays open
// with the typed text. The test then corrects the bottom alone, and the top of 1 still holds.
TEST_F(TransientDialogs, TheVerticalAxisTakesTypedLimitsAndRefusesAnEmptyRange) {
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Vertical Axis");
        Type(dialog, "Top", "1");
        Type(dialog, "Bottom", "1");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        Type(dialog, "Bottom", "-500m");
        // A tick of 0 asks for a computed one: the range from -0.5 to 1 is 1.5 wide and gives
        // 0.15.
        Type(dialog, "Tick", "0");
        dialog.accept();
    });
    view->Dialogs().Axes().EditVerticalAxis(Pane(), 0);
    EXPECT_THAT(user.MessageTexts(),
                ElementsAre("Bad range entered: Range top, 1, must be larger than the bottom, 1"));
    EXPECT_DOUBLE_EQ(Pane().yAxes[0].low, -0.5);
    EXPECT_DOUBLE_EQ(Pane().yAxes[0].tick, 0.15);
}

TEST_F(TransientDialogs, TheHorizontalAxisStaysOnTheDataOrTakesAnotherQuantity) {
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(FindControl(dialog, "Tick"), nullptr);  // This dialog writes it "tick:".
        Type(dialog, "tick", "250u");
        // The left limit of -1 ms lies before the data and is moved to its start at 0 without a
        // message, while the right one lies inside the run and is kept.
        Type(dialog, "Left", "-1m");
        Type(dialog, "Right", "2m");
        dialog.accept();
    });
    view->Dialogs().Axes().EditHorizontalAxis(Pane());
    EXPECT_DOUBLE_EQ(Pane().xAxis.low, 0);
    EXPECT_DOUBLE_EQ(Pane().xAxis.high, 2e-3);

    user.WillUseDialog([](QDialog& dialog) {
        // Plotted against another quantity than time, the pane becomes parametric, and neither the
        // left limit nor the logarithmic scale can be set.
        Fill(dialog, "Quantity Plotted", "V(in)");
        EXPECT_FALSE(Control<COmegaEdit>(dialog, "Left").isEnabled());
        EXPECT_FALSE(Control<QAbstractButton>(dialog, "Logarithmic").isEnabled());
        dialog.accept();
    });
    view->Dialogs().Axes().EditHorizontalAxis(Pane());
    EXPECT_EQ(Pane().parametricText, "V(in)");

    user.WillUseDialog([](QDialog& dialog) {
        Fill(dialog, "Quantity Plotted", "time");
        // The left limit of 5 lies above the right one of 1, so accept refuses the range, and
        // reject is needed to leave the dialog.
        Type(dialog, "Left", "5");
        Type(dialog, "Right", "1");
        dialog.accept();
        dialog.reject();
    });
    view->Dialogs().Axes().EditHorizontalAxis(Pane());
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("specified after the end")));
}

TEST_F(TransientDialogs, ManualLimitsSetBothAxes) {
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Plot Limits");
        // The first group holds the vertical limits and the second the horizontal ones. Passing a
        // group as the parent confines the search for a label to it.
        const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
        Type(*groups[0], "Top", "2");
        Type(*groups[1], "Right", "4m");
        dialog.accept();
    });
    Execute(kManualLimits);
    EXPECT_DOUBLE_EQ(Pane().yAxes[0].high, 2);
    EXPECT_DOUBLE_EQ(Pane().xAxis.high, 4e-3);
    // Undo brings back the full 5 ms of the run.
    Press("F9");
    EXPECT_DOUBLE_EQ(Pane().xAxis.high, 5e-3);
}

TEST_F(TransientDialogs, TheExpressionEditorRewritesRecoloursAttachesAndDeletes) {
    // Noted beforehand, since rewriting the expression must not change the colour of the trace.
    const TraceColor color = Pane().traces[0].color;
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Expression Editor - F(V(out),...)");
        EXPECT_TRUE(FindControl(dialog, "Default Color"));
        auto& edit = *dialog.findChild<QPlainTextEdit*>();
        edit.setPlainText("V( nowhere )");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        // Blanks and tabs are dropped from the stored text, wherever they stand here.
        edit.setPlainText(" V( out ) +\t1 ");
        Fill(dialog, "Attached Cursor", "2nd");
        dialog.accept();
    });
    ClickAt(Label(0), Qt::RightButton);
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("nowhere")));
    EXPECT_THAT(TraceTexts(), ElementsAre("V(out)+1"));
    EXPECT_EQ(Pane().traces[0].color, color);
    EXPECT_TRUE(Pane().cursors[1].shown);
    EXPECT_FALSE(Pane().cursors[0].shown);

    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Expression Editor");
        // The list begins with colour 1, so index 4 selects colour 5.
        Control<QComboBox>(dialog, "Default Color").setCurrentIndex(4);
        dialog.accept();
    });
    ClickAt(Label(0), Qt::RightButton);
    EXPECT_EQ(Pane().traces[0].color, (TraceColor{5, true}));

    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "Delete this Trace"); });
    ClickAt(Label(0), Qt::RightButton);
    EXPECT_THAT(TraceTexts(), testing::IsEmpty());
    // Undo restores the deleted trace with its rewritten expression, not with the one it started
    // from.
    Press("F9");
    EXPECT_THAT(TraceTexts(), ElementsAre("V(out)+1"));
}

TEST_F(TransientDialogs, AnnotationsAreRestyledRetextedAndDeletedWithUndo) {
    PlotAnnotation line;
    line.unit = "V";
    line.x2 = 1e-3;
    line.y2 = 0.5;
    // The line takes index 0 and the text inserted after it index 1; the edits below rely on this
    // order.
    Pane().InsertAnnotation(line);
    PlotAnnotation text = line;
    text.kind = AnnotationKind::Text;
    text.text = "knee";
    Pane().InsertAnnotation(text);

    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Annotation Line/Color");
        EXPECT_EQ(Control<QComboBox>(dialog, "Vertical Units").currentText(), "V");
        // Every entry of the palette from the axis colour on, the last trace colour included.
        EXPECT_EQ(Control<QComboBox>(dialog, "Color").count(), 13);
        Control<QComboBox>(dialog, "Line Style").setCurrentIndex(2);
        // The list leaves out the first entry of the palette, so index 3 stands for colour 4.
        Control<QComboBox>(dialog, "Color").setCurrentIndex(3);
        dialog.accept();
    });
    view->Dialogs().Annotations().EditAnnotation(Pane(), 0);
    EXPECT_EQ(Pane().annotations[0].lineStyle, LineStyle::Dot);
    EXPECT_EQ(Pane().annotations[0].colorIndex, 4u);

    user.WillAcceptDialog();  // Unchanged: nothing happens, and nothing is to undo.
    view->Dialogs().Annotations().EditAnnotation(Pane(), 1);
    user.WillUseDialog([](QDialog& dialog) {
        dialog.findChild<COmegaEdit*>()->SetTextAndNotify("corner");
        dialog.accept();
    });
    view->Dialogs().Annotations().EditAnnotation(Pane(), 1);
    EXPECT_EQ(Pane().annotations[1].text, "corner");

    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "Delete this Text"); });
    view->Dialogs().Annotations().EditAnnotation(Pane(), 1);
    ASSERT_EQ(Pane().annotations.size(), 1u);
    // The first undo brings the deleted text back as "corner", and the second takes back its
    // change from "knee".
    Press("F9");
    Press("F9");
    EXPECT_EQ(Pane().annotations[1].text, "knee");
}

// The conversion changes the layout of the file but must not alter a value, hence the exact
// comparison of the same row before and after.
TEST_F(TransientDialogs, FastAccessConversionKeepsTheValues) {
    RawDataset& data = view->Doc().Dataset();
    const std::size_t out = data.FindVariable("V(out)").value();
    const std::size_t row = data.RowCount() / 3;
    data.LoadAll();
    const double before = data.ValueAt(out, row);
    // Checks the reference value against the curve first; the comparison after the conversion
    // would also pass with two equally wrong values.
    EXPECT_NEAR(before, 1 - std::exp(-data.AbscissaAt(row) / 1e-3), 1e-3);
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(FindControl(dialog, "Press OK to start file conversion."), nullptr);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        // The conversion goes on after the click has returned, and the dialog closes by itself
        // when the work is done. The test has to wait for that before it looks at the result.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    Execute(kConvertToFastAccess);
    // The dataset, the variable index and the values are fetched again, so the comparison does not
    // rest on anything held from before the conversion.
    RawDataset& converted = view->Doc().Dataset();
    EXPECT_TRUE(converted.Header().flags.fastAccess);
    converted.LoadAll();
    EXPECT_EQ(converted.ValueAt(converted.FindVariable("V(out)").value(), row), before);
    EXPECT_FALSE(State(kConvertToFastAccess).enabled);
}

// Cancel returns false and leaves the time of the last write alone. A conversion and a file that
// is in the layout already both return true, but the latter also brings a message.
TEST_F(TransientDialogs, FastAccessSaysWhenThereIsNothingToDoAndCancelStartsNothing) {
    const std::filesystem::path path = view->Doc().Dataset().Path();
    const auto before = std::filesystem::last_write_time(path);
    user.WillUseDialog([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(RunFastAccessDialog(path, 0.4));
    EXPECT_EQ(std::filesystem::last_write_time(path), before);

    const auto convert = [](QDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    };
    user.WillUseDialog(convert);
    EXPECT_TRUE(RunFastAccessDialog(path, 0.4));
    EXPECT_THAT(user.MessageTexts(), testing::IsEmpty());
    user.WillUseDialog(convert);
    EXPECT_TRUE(RunFastAccessDialog(path, 0.4));  // It is in the layout, as it was before.
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr(" is already in Fast Access format.")));
}

// Binary mode keeps the carriage return at the end of a line, and getline removes just the line
// feed, so comparisons with whole lines have to include the "\r".
std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

TEST_F(TransientDialogs, ExportWritesTheChosenTracesAndAsksBeforeReplacingAFile) {
    // Counted before and after, so that a dialog which was not destroyed shows up at the end.
    const qsizetype windows = QApplication::topLevelWidgets().size();
    view->Doc().AddProbeTrace("V(in)-V(out)");
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Traces to Export");
        auto& list = *dialog.findChild<QListWidget*>();
        QStringList selected;
        for (const QListWidgetItem* item : list.selectedItems()) selected << item->text();
        // The traces in the plot are selected to begin with, the typed expression as well as the
        // variable.
        EXPECT_THAT(selected, UnorderedElementsAre("V(out)", "V(in)-V(out)"));
        // Real data of a single run has neither a complex format nor steps to choose from.
        EXPECT_FALSE(FindControl(dialog, "Format"));
        EXPECT_FALSE(FindControl(dialog, "Select Steps"));
        dialog.accept();
    });
    Execute(kExport);
    const std::vector<std::string> lines = FileLines(scratch / "case.txt");
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0], "time\tV(in)-V(out)\tV(out)\r");  // In the order of the list.
    double t = 0, out = 0, difference = 0;
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "\t%le\t%le\t%le", &t, &difference, &out), 3);
    EXPECT_DOUBLE_EQ(t, 5e-3);
    EXPECT_NEAR(out, 1 - std::exp(-5), 1e-4);
    // The middle column is V(in) - V(out), so adding V(out) must give the 1 V of the input.
    EXPECT_NEAR(out + difference, 1, 1e-6);

    // Answers the question that the second export raises, because case.txt exists from the first
    // one.
    user.WillAnswer(Answer::No);
    user.WillUseDialog([](QDialog& dialog) {
        dialog.findChild<QListWidget*>()->clearSelection();
        // With nothing selected, accept brings a message and goes no further. The second accept
        // gets as far as the question about the existing file, and the answer No returns to the
        // open dialog.
        dialog.accept();
        dialog.findChild<QListWidget*>()->item(0)->setSelected(true);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
    });
    Execute(kExport);
    EXPECT_THAT(user.MessageTexts(),
                ElementsAre("No data traces are selected for export.",
                            (scratch / "case.txt").string() +
                                " already exists.\nDo you want to replace it?"));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);  // The dialogs left nothing behind.
}

TEST_F(TransientDialogs, VisibleTracesAreChosenFromTheVariablesAndExpressions) {
    const qsizetype windows = QApplication::topLevelWidgets().size();
    view->Doc().AddProbeTrace("2*V(out)");
    // The box is toggled by a click, so the setting from before is needed to check the change.
    const bool startWith = settings.waveforms.startWithVisibleTraces;
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Visible Waveforms");
        auto& list = *dialog.findChild<QListWidget*>();
        QStringList selected;
        for (const QListWidgetItem* item : list.selectedItems()) selected << item->text();
        EXPECT_THAT(selected, UnorderedElementsAre("V(out)", "2*V(out)"));
        QStringList listed;
        for (int row = 0; row < list.count(); ++row) listed << list.item(row)->text();
        // Unlike the list for adding traces, this one leaves out time, and it places the added
        // expression after the voltages and before the currents.
        EXPECT_THAT(listed, ElementsAre("V(in)", "V(out)", "2*V(out)", "I(C1)", "I(R1)", "I(V1)"));
        list.clearSelection();
        list.findItems("I(R1)", Qt::MatchExactly).front()->setSelected(true);
        list.findItems("2*V(out)", Qt::MatchExactly).front()->setSelected(true);
        Click(dialog, "Start with this Dialog");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Execute(cmd::kVisibleTraces);
    EXPECT_THAT(TraceTexts(), UnorderedElementsAre("I(R1)", "2*V(out)"));
    EXPECT_EQ(settings.waveforms.startWithVisibleTraces, !startWith);
    Press("F9");
    EXPECT_THAT(TraceTexts(), UnorderedElementsAre("V(out)", "2*V(out)"));

    // Alt with a double click opens the expression editor on top of this dialog. The callback
    // queued next runs inside mouseDClick, so the editor is finished when that call returns and
    // the dialog can go on to OK.
    user.WillUseDialog([](QDialog& dialog) {
        auto& list = *dialog.findChild<QListWidget*>();
        QListWidgetItem* item = list.findItems("2*V(out)", Qt::MatchExactly).front();
        const QPoint at = list.visualItemRect(item).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::AltModifier, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::AltModifier, at);
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_FALSE(FindControl(dialog, "Delete this Trace"));
        dialog.findChild<QPlainTextEdit*>()->setPlainText("3 * V(out)");
        dialog.accept();
    });
    Execute(cmd::kVisibleTraces);
    EXPECT_THAT(TraceTexts(), ElementsAre("3*V(out)"));  // The click chose it alone.

    user.WillUseDialog([](QDialog& dialog) {  // A variable's cleared expression gives it back.
        auto& list = *dialog.findChild<QListWidget*>();
        // The first round turns V(in) into V(in)*2 and the second clears the text, after which the
        // row has to read V(in) again. The row's rectangle is computed in both rounds, because the
        // editor has rewritten the row in between.
        for (int time = 0; time < 2; ++time) {
            const QPoint at = list.visualItemRect(list.item(0)).center();
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::AltModifier, at);
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::AltModifier, at);
        }
        EXPECT_EQ(list.item(0)->text(), "V(in)");
        dialog.reject();
    });
    // These two editors open from within the dialog queued above, so their callbacks come after it
    // in the queue.
    for (const char* text : {"V(in)*2", ""}) {
        user.WillUseDialog([text](QDialog& dialog) {
            dialog.findChild<QPlainTextEdit*>()->setPlainText(text);
            dialog.accept();
        });
    }
    Execute(cmd::kVisibleTraces);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);  // The editors left nothing behind.

    // At 30 seconds the text is still empty; at 31 it shows what is left of 300, which is 300 - 31
    // = 269.
    EXPECT_EQ(CountdownText(30), "");
    EXPECT_EQ(CountdownText(31), "269 sec");
}

TEST_F(TransientDialogs, AMeasureScriptReportsOnTheData) {
    const std::filesystem::path script = scratch / "checks.meas";
    // The temporary stream closes at the end of the statement, so the script is written out before
    // the command reads it.
    std::ofstream(script) << ".meas tran vend FIND V(out) AT 5m\n";
    user.WillChooseFiles({script}, 2);
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_THAT(dialog.windowTitle().toStdString(), HasSubstr(".Measure Output File"));
        const QString text = dialog.findChild<QPlainTextEdit*>()->toPlainText();
        EXPECT_TRUE(text.contains("vend")) << text.toStdString();
    });
    Execute(kExecuteMeasScript);
    ASSERT_EQ(user.fileRequests.size(), 1u);
    EXPECT_EQ(user.fileRequests[0].filterIndex, 2);
    EXPECT_EQ(user.fileRequests[0].title, "Execute .MEASURE statements from file:");
    // The report is also written next to the script, under the same name with the extension mout.
    EXPECT_TRUE(std::filesystem::exists(scratch / "checks.mout"));
}

// Finds the first annotation of a kind, so that a test need not know its index. The pane must hold
// at least one, as the result of the search is dereferenced unchecked, and the reference lasts
// only as long as the list is unchanged.
const PlotAnnotation& OfKind(const PlotPane& pane, AnnotationKind kind) {
    return *std::ranges::find(pane.annotations, kind, &PlotAnnotation::kind);
}

TEST_F(TransientDialogs, AnnotationsAreDrawnPlacedAndMoved) {
    Execute(kDrawBox);
    // Two clicks set opposite corners, and the finished box ends the mode. Positions are whole
    // pixels, so the checks allow for 0.03 ms and 0.01 V.
    ClickAt(At(1e-3, 0.2));
    MouseMove(At(2e-3, 0.6));
    ClickAt(At(2e-3, 0.6));
    ASSERT_EQ(Pane().annotations.size(), 1u);
    const PlotAnnotation box = Pane().annotations[0];
    EXPECT_EQ(box.kind, AnnotationKind::Rectangle);
    EXPECT_NEAR(box.x1, 1e-3, 3e-5);
    EXPECT_NEAR(box.y2, 0.6, 0.01);
    EXPECT_FALSE(view->Tools().InMode());

    Execute(kDrawLine);  // Lines follow one another; a click in place draws nothing.
    // The repeated click adds nothing. The next two add lines to 0.3 V and on to 0.5 V, both at 4
    // ms. The first right click drops the line in progress and the second leaves the mode, so with
    // the box there are three annotations.
    ClickAt(At(3e-3, 0.1));
    ClickAt(At(3e-3, 0.1));
    ClickAt(At(4e-3, 0.3));
    ClickAt(At(4e-3, 0.5));
    ClickAt(At(4e-3, 0.5), Qt::RightButton);
    EXPECT_TRUE(view->Tools().InMode());
    ClickAt(At(4e-3, 0.5), Qt::RightButton);
    EXPECT_FALSE(view->Tools().InMode());
    EXPECT_EQ(Pane().annotations.size(), 3u);

    // The dialog asks for the text first; the text is placed with a click afterwards. A text that
    // is not placed yet cannot be deleted.
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_FALSE(FindControl(dialog, "Delete this Text"));
        dialog.findChild<COmegaEdit*>()->SetTextAndNotify("knee");
        dialog.accept();
    });
    Execute(kPlaceText);
    MouseMove(At(1e-3, 0.8));
    ClickAt(At(1e-3, 0.8));
    ASSERT_EQ(Pane().annotations.size(), 4u);
    EXPECT_EQ(Pane().annotations.back().text, "knee");
    EXPECT_NEAR(Pane().annotations.back().x1, 1e-3, 3e-5);

    Execute(kMoveAnnotations);
    // Picked at 1.5 ms and dropped at 2.5 ms, the box shifts by 1 ms, so its sides go from 1 and 2
    // ms to 2 and 3 ms.
    ClickAt(At(1.5e-3, 0.6));  // The top edge of the box.
    MouseMove(At(2.5e-3, 0.6));
    ClickAt(At(2.5e-3, 0.6));
    EXPECT_TRUE(view->Tools().InMode());  // Ready for the next move, and saying so.
    EXPECT_EQ(context.Status().GetStatusText(), kMoveAnnotations.prompt);
    const PlotAnnotation& moved = OfKind(Pane(), AnnotationKind::Rectangle);
    EXPECT_NEAR(moved.x1, 2e-3, 3e-5);
    EXPECT_NEAR(moved.x2, 3e-3, 3e-5);
    EXPECT_FALSE(moved.picked);
    // The box has to be back in its place for the last part, which picks it at 1.5 ms again. The
    // undone state must not bring the box back as picked.
    Press("F9");
    EXPECT_NEAR(OfKind(Pane(), AnnotationKind::Rectangle).x1, 1e-3, 3e-5);
    EXPECT_FALSE(OfKind(Pane(), AnnotationKind::Rectangle).picked);

    Execute(kDragAnnotations);  // A box around one end of a line stretches it.
    // The two lines meet at this point, the first ending and the second starting here.
    const QPoint end = At(4e-3, 0.3);
    Drag(end - QPoint(6, 6), end + QPoint(6, 6));
    // The pick is anchored where the button was released.
    MouseMove(At(4.5e-3, 0.3) + QPoint(6, 6));
    // The release was 6 pixels off the end of the line in both directions. The same offset at the
    // drop cancels it and leaves a shift of 0.5 ms.
    ClickAt(At(4.5e-3, 0.3) + QPoint(6, 6));
    // Singles out the line by its other end at 3 ms, which the drag must leave alone; the second
    // line starts at the dragged point and does not match.
    const auto stretched = std::ranges::find_if(Pane().annotations, [](const PlotAnnotation& line) {
        return line.kind == AnnotationKind::Line && std::abs(line.x1 - 3e-3) < 3e-5;
    });
    ASSERT_NE(stretched, Pane().annotations.end());
    EXPECT_NEAR(stretched->x2, 4.5e-3, 3e-5);
    Press("F9");

    Execute(kMoveAnnotations);
    ClickAt(At(1.5e-3, 0.6));  // Esc leaves a picked box where it was.
    Press("Esc");
    EXPECT_NEAR(OfKind(Pane(), AnnotationKind::Rectangle).x1, 1e-3, 3e-5);
    EXPECT_FALSE(OfKind(Pane(), AnnotationKind::Rectangle).picked);
}

TEST_F(TransientDialogs, TheCursorPositionIsLabelledInTheDefaultColour) {
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Annotation Defaults");
        EXPECT_FALSE(FindControl(dialog, "Delete this Object"));
        Control<QComboBox>(dialog, "Color").setCurrentIndex(4);
        dialog.accept();
    });
    Execute(kAnnotationStyle);
    EXPECT_EQ(settings.waveforms.annotationColorIndex, 5u);
    // Without an attached cursor there is no position to label. The click on the trace label
    // attaches one, and the command can then run.
    EXPECT_FALSE(State(kLabelCursor).enabled);
    ClickAt(Label(0));
    Execute(kLabelCursor);
    ASSERT_EQ(Pane().annotations.size(), 2u);  // A text and an arrow to the cursor.
    EXPECT_EQ(OfKind(Pane(), AnnotationKind::Text).colorIndex, 5u);
}

// The plot holds three runs with different values of R, 2000 in the second. The code refers to
// them by index 0 to 2, while texts such as "Run: 1/3" count from 1.
class SteppedDialogs : public PlotWindowTest {
protected:
    SteppedDialogs() { Show(kSteppedLowPass + ".tran 0 5m", {"V(out)"}); }
};

TEST_F(SteppedDialogs, HiddenStepsAreNeitherShownNorExported) {
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Displayed Steps");
        // With a single pane there are no others to apply the choice to, so the box is hidden.
        EXPECT_FALSE(Control<QCheckBox>(dialog, "Apply to All Panes").isVisible());
        auto& list = *dialog.findChild<QTreeWidget*>();
        EXPECT_EQ(list.headerItem()->text(1), "R");
        EXPECT_EQ(list.topLevelItem(1)->text(1), "2000");
        // An empty selection would leave nothing to draw. OK then brings a message and keeps the
        // dialog open until steps are selected.
        list.clearSelection();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(dialog.isVisible());
        list.topLevelItem(0)->setSelected(true);
        list.topLevelItem(2)->setSelected(true);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // Nothing can be undone yet. The F9 at the end must therefore reach the choice of steps, which
    // also means that the export adds no undo step of its own.
    EXPECT_FALSE(view->Plot().CanUndo());
    ClickAt(Label(0));
    Press("Up");  // The cursor stands on the step that is hidden, and goes with it.
    ASSERT_EQ(view->Doc().Dataset().CountStepsBefore(Pane().cursors[0].sampleIndex), 1u);
    Execute(kSelectSteps);
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("at least one step to be displayed")));
    EXPECT_THAT(Pane().stepVisible, ElementsAre(true, false, true));
    EXPECT_EQ(view->Plot().FindEnabledCursor(0), nullptr);

    // The export dialog opens the choice of steps from its own button, so the second callback runs
    // nested in the first. That choice starts from the two steps shown in the pane.
    user.WillUseDialog([](QDialog& dialog) {
        Click(dialog, "Select Steps");
        dialog.accept();
    });
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_FALSE(Control<QCheckBox>(dialog, "Auto Range").isVisible());
        EXPECT_EQ(dialog.findChild<QTreeWidget*>()->selectedItems().size(), 2);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Execute(kExport);
    std::vector<std::string> steps;
    // An exported run begins with such a line, and its number counts hidden runs too, so leaving
    // out the second gives 1/3 and 3/3.
    for (const std::string& line : FileLines(scratch / "case.txt")) {
        if (line.starts_with("Step Information: ")) steps.push_back(line);
    }
    EXPECT_THAT(steps, ElementsAre(HasSubstr("Run: 1/3"), HasSubstr("Run: 3/3")));

    const double top = Pane().yAxes[0].high;
    Press("F9");
    EXPECT_TRUE(Pane().IsStepVisible(1));
    EXPECT_EQ(Pane().yAxes[0].high, top);
}

TEST_F(SteppedDialogs, AClickChoosesOneStepAndControlAddsAnother) {
    // Sends a real click to the viewport with the given keys held, so that the selection rules of
    // the list itself are under test.
    const auto clickRow = [](QTreeWidget& list, int row, Qt::KeyboardModifiers keys) {
        const QPoint at = list.visualItemRect(list.topLevelItem(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, at);
    };
    const std::vector<bool> before = Pane().stepVisible;
    user.WillUseDialog([&clickRow](QDialog& dialog) {
        // "Select All" at the left, Cancel in the middle and OK at the right.
        const auto middle = [&dialog](const QString& text) {
            // A button's own geometry is relative to its parent, so its centre is mapped into the
            // dialog before it is compared with the width.
            const QWidget& button = Control<QPushButton>(dialog, text);
            return button.mapTo(&dialog, button.rect().center()).x();
        };
        EXPECT_LT(middle("Select All"), dialog.width() / 4);
        EXPECT_NEAR(middle("Cancel"), dialog.width() / 2, 2);
        EXPECT_GT(middle("OK"), dialog.width() * 3 / 4);
        // The selection is changed before Cancel, so that a dialog which stored its choice at once
        // would fail the check below.
        clickRow(*dialog.findChild<QTreeWidget*>(), 1, {});
        Click(dialog, "Cancel");
    });
    Execute(kSelectSteps);
    EXPECT_EQ(Pane().stepVisible, before);

    user.WillUseDialog([&clickRow](QDialog& dialog) {
        auto& list = *dialog.findChild<QTreeWidget*>();
        // The three steps are selected at first. A plain click leaves the second alone, and
        // Control adds the third, which gives false, true, true.
        EXPECT_EQ(list.selectedItems().size(), 3);
        clickRow(list, 1, {});
        EXPECT_EQ(list.selectedItems().size(), 1);
        clickRow(list, 2, Qt::ControlModifier);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Execute(kSelectSteps);
    EXPECT_THAT(Pane().stepVisible, ElementsAre(false, true, true));
}

TEST_F(SteppedDialogs, ARightClickOnTheCursorsTellsTheirRuns) {
    ClickAt(Label(0));
    AttachCursor(view->Plot(), Pane(), 1, 0);
    // The signal is emitted directly in place of the right click. One message has to cover both
    // cursors.
    emit view->CursorStepsRequested(true, true);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].title, "Cursor Step Information");
    EXPECT_THAT(user.messages[0].text,
                testing::MatchesRegex("Cursor 1: .*Run: ./3.*\r\nCursor 2: .*"));
}

// At 1e6 baud a bit lasts 1 us, and the eye spans two of them, so the horizontal axis runs from 0
// to 2 us.
class EyeDialogs : public PlotWindowTest {
protected:
    EyeDialogs() { Show(kLowPass + ".options baudrate=1e6\n.tran 0 20u 0 1n", {"V(out)"}); }
};

TEST_F(EyeDialogs, ThePropertiesTuneThePaneTheyWereOpenedFor) {
    ASSERT_TRUE(Pane().ShowsEye());
    EXPECT_NEAR(Pane().xAxis.low, 0, 1e-12);
    EXPECT_NEAR(Pane().xAxis.high, 2e-6, 1e-12);
    // This window is modeless: the command returns while it is open, so the test works on it
    // directly and queues no callback.
    Execute(kEyeProperties);
    EyeDiagramDialog& eye = *view->Dialogs().Data().EyeWindow();
    EXPECT_TRUE(eye.isVisible());
    auto& apply = Control<QPushButton>(eye, "Apply");
    EXPECT_FALSE(apply.isEnabled());
    // Seven steps up and seven down have to end at exactly 0. A residue from rounding would count
    // as a change and leave Apply enabled.
    for (int step = 0; step < 7; ++step) eye.StepDelay(1);
    for (int step = 0; step < 7; ++step) eye.StepDelay(-1);
    EXPECT_EQ(eye.Typed().delay, 0);
    EXPECT_FALSE(apply.isEnabled());

    Execute(kAddPane);  // The eye's pane is no longer the active one.
    auto& delay = Control<QLineEdit>(eye, "delay[s]");
    delay.setText("1u");
    EXPECT_TRUE(apply.isEnabled());
    Control<QSpinBox>(eye, "No. of  eyes").setValue(3);
    apply.click();
    // Apply rewrites the typed 1u as 1e-06 and is disabled again, as the fields now agree with the
    // pane.
    EXPECT_EQ(delay.text(), "1e-06");
    EXPECT_FALSE(apply.isEnabled());
    EXPECT_EQ(Pane(0).eye.delay, 1e-6);
    EXPECT_EQ(Pane(0).eye.periods, 3);
    // The added pane is the active one, yet it keeps its 2 periods, because the window still
    // belongs to the first pane.
    EXPECT_EQ(Pane(1).eye.periods, 2);
    Press("F9");
    EXPECT_EQ(Pane(0).eye.periods, 2);
}

// The tests show their circuits themselves, as one needs a transient and the other an AC analysis.
// The result opens in a second window, which Opened finds.
class SpectrumDialogs : public PlotWindowTest {
protected:
    /// The window of the other document that has been opened.
    CRawView& Opened() {
        // Returns the first view that is not the test's own. This is unambiguous while one further
        // window is open; with more, the order of the views would decide.
        for (CRawView* other : context.Documents().Views<CRawView>()) {
            if (other != view) return *other;
        }
        throw std::runtime_error("No further window");
    }
};

TEST_F(SpectrumDialogs, TheFftOfASineIsItsRmsAmplitudeInANewWindow) {
    Show("V1 in 0 SINE(0.5 1 1k)\n R1 in 0 1k\n.tran 0 10m 0 1u", {"V(in)"});
    user.WillUseDialog([](QDialog& dialog) {
        auto& list = *dialog.findChild<QListWidget*>();
        EXPECT_EQ(list.selectedItems().size(), 1);
        EXPECT_EQ(list.selectedItems().front()->text(), "V(in)");
        EXPECT_EQ(Control<QSpinBox>(dialog, "Number of data point samples in time").value(), 16384);
        EXPECT_FALSE(Control<QLineEdit>(dialog, "Start Time").isEnabled());
        EXPECT_EQ(Control<QLineEdit>(dialog, "End Time").text(), "10ms");
        auto& count = Control<QSpinBox>(dialog, "Number of data point samples in time");
        auto& typed = *count.findChild<QLineEdit*>();
        typed.selectAll();
        // The digits go to the line edit inside the spin box. Since the focus does not move,
        // editingFinished is emitted by hand, and it turns 3000 into the power of two 2048.
        QTest::keyClicks(&typed, "3000");
        emit count.editingFinished();
        EXPECT_EQ(count.value(), 2048);
        Click(dialog, "Reset to Default Values");
        EXPECT_EQ(count.value(), 16384);
        // The time fields can be edited after this click. The run ends at 10 ms, so an end of 12
        // ms is refused and the dialog stays open.
        Click(dialog, "Specify a time range");
        Control<QLineEdit>(dialog, "End Time").setText("12m");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        Control<QLineEdit>(dialog, "End Time").setText("10m");
        dialog.accept();
    });
    Execute(kFft);
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("The time range must end after")));
    const RawDataset& spectrum = Opened().Doc().Dataset();
    EXPECT_EQ(spectrum.Header().plotName, kFftPlot);
    // 16384 samples give 8192 bins that are 1 / 10 ms = 100 Hz apart, so the 1 kHz tone is in row
    // 10. Phases refer to a cosine, which puts a sine at -90 degrees.
    ASSERT_EQ(spectrum.RowCount(), 8192u);
    EXPECT_NEAR(spectrum.AbscissaAt(1), 100, 1e-9);
    EXPECT_NEAR(spectrum.ValueAt(1, 0), 0.5, 0.5 * 0.005);
    const ComplexValue fundamental = spectrum.ComplexValueAt(1, 10);
    EXPECT_NEAR(std::abs(fundamental), std::sqrt(0.5), 0.005 * std::sqrt(0.5));
    EXPECT_NEAR(std::arg(fundamental) * 180 / std::numbers::pi, -90, 0.5);

    user.WillUseDialog([](QDialog& dialog) {
        Fill(dialog, "Windowing Function", "Hann");
        EXPECT_FALSE(Control<QDoubleSpinBox>(dialog, "Kaiser-Bessel Parameter Beta").isEnabled());
        dialog.accept();
    });
    // The window of the first spectrum shows the second one.
    context.Documents().Activate(view->Doc());
    Execute(kFft);
    EXPECT_EQ(context.Documents().Views<CRawView>().size(), 2u);
    // Asked for again, since the window now shows another spectrum than the one checked above.
    const RawDataset& hann = Opened().Doc().Dataset();
    // The Hann spectrum has no row for 0 Hz, so row 9 is 1 kHz. The window leaves half of the
    // amplitude in the bins on either side, at 900 and 1100 Hz.
    ASSERT_EQ(hann.RowCount(), 8191u);
    EXPECT_NEAR(std::abs(hann.ComplexValueAt(1, 9)), std::sqrt(0.5), 0.005);
    EXPECT_NEAR(std::abs(hann.ComplexValueAt(1, 8)), std::sqrt(0.5) / 2, 0.005);
    EXPECT_NEAR(std::abs(hann.ComplexValueAt(1, 10)), std::sqrt(0.5) / 2, 0.005);
    EXPECT_EQ(settings.waveforms.fftWindow, 4);
}

TEST_F(SpectrumDialogs, TheImpulseResponseOfTheLowPassDecaysWithItsTimeConstant) {
    Show(kLowPass + ".ac dec 100 1 100k", {"V(out)"});
    // This callback returns without accepting, which cancels the first dialog. The second dialog
    // is accepted unchanged.
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Impulse Response:  Select Waveforms to include in FFT");
        EXPECT_FALSE(FindControl(dialog, "Start Time"));
    });
    user.WillAcceptDialog();
    Execute(kFft);  // Cancelled.
    Execute(kFft);
    const RawDataset& response = Opened().Doc().Dataset();
    EXPECT_EQ(response.Header().plotName, kImpulsePlot);
    ASSERT_EQ(response.RowCount(), 16384u);
    const double dt = response.AbscissaAt(1);
    // The sweep ends at 100 kHz, so samples are 1 / (2 * 100 kHz) = 5 us apart.
    EXPECT_NEAR(dt, 5e-6, 1e-12);
    // Takes the row nearest to a time; for 1 ms that is 1 ms / 5 us = row 200.
    const auto at = [&](double t) { return response.ValueAt(1, std::size_t(std::lround(t / dt))); };
    // The response is 1000 * exp(-t / 1 ms). The difference between 1 and 2 ms, about 232.5,
    // cancels a constant offset, and the tolerance is one percent of it.
    EXPECT_NEAR(at(1e-3) - at(2e-3), 1000 * (std::exp(-1) - std::exp(-2)), 2.325);
}

TEST_F(TransientDialogs, AFaultyPlotDefsFileIsOpenedForMending) {
    const std::filesystem::path defs = scratch / "plot.defs";
    // The brace is left open, so reading the definitions leaves an error text in the store.
    std::ofstream(defs) << ".func twice(x) {2*x\n";
    PlotDefsStore store;
    store.Read(defs);
    ASSERT_FALSE(store.ErrorText().empty());
    ExpressionOptions options = view->Plot().Data().options;
    // The options hold a pointer, so the store has to live as long as the checker uses them.
    options.definitions = &store;
    int edited = 0;
    const ExpressionChecker checker{&view->Doc().Dataset(), options, [&] { ++edited; }};

    // The faulty file does not stop an expression that needs none of its functions. The call of
    // twice does need one, so the error text of the file is shown and the handler for editing it
    // runs once.
    EXPECT_EQ(CheckTypedExpression("V(out)*2", checker), ExpressionVerdict::Compiles);
    EXPECT_EQ(CheckTypedExpression("twice(V(out))", checker), ExpressionVerdict::PlotDefsFault);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[1].text, "Error in Plot.defs file:\n\n" + store.ErrorText());
    EXPECT_EQ(edited, 1);
}

class SweepDialogs : public PlotWindowTest {};

// For a falling sweep the low limit is the one on the left and is the greater number, here 5
// against 0. Limits of 1 on the left and 5 on the right run against that direction and are
// refused.
TEST_F(SweepDialogs, AFallingSweepKeepsItsDirectionAndStaysOnTheData) {
    Show(kLowPass + ".dc V1 5 0 0.5", {"V(out)"});
    ASSERT_GT(Pane().xAxis.low, Pane().xAxis.high);
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_FALSE(Control<QAbstractButton>(dialog, "Logarithmic").isEnabled());
        Type(dialog, "Left", "1");
        Type(dialog, "Right", "5");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        Type(dialog, "Left", "7");
        Type(dialog, "Right", "2");
        dialog.accept();
    });
    view->Dialogs().Axes().EditHorizontalAxis(Pane());
    EXPECT_THAT(
        user.MessageTexts(),
        ElementsAre("Bad range entered.\n   The left value must be greater than the right."));
    EXPECT_DOUBLE_EQ(Pane().xAxis.low, 5);  // Moved back onto the data.
    EXPECT_DOUBLE_EQ(Pane().xAxis.high, 2);
    // The tick has the sign of the direction from left to right, which is downwards here.
    EXPECT_LT(Pane().xAxis.tick, 0);
}

// The gain is 1 / (1 + jx) with x = 2 pi f * 1 ms, so the magnitude starts close to 0 dB and falls
// with the frequency.
class AcDialogs : public PlotWindowTest {
protected:
    AcDialogs() { Show(kLowPass + ".ac dec 100 1 100k", {"V(out)"}); }
};

TEST_F(AcDialogs, TheLeftAxisChangesTheRepresentationAndTheScale) {
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Left Vertical Axis -- Magnitude");
        auto& decibel = Control<QAbstractButton>(dialog, "Decibel");
        EXPECT_TRUE(decibel.isChecked());
        // The choice of the representation acts on the other controls at once, before the dialog
        // is accepted: Nyquist disables the top limit and forces the linear scale, and Bode
        // enables the limit again.
        Fill(dialog, "Representation", "Nyquist");
        EXPECT_FALSE(Control<COmegaEdit>(dialog, "Top").isEnabled());
        EXPECT_FALSE(decibel.isEnabled());
        EXPECT_TRUE(Control<QAbstractButton>(dialog, "Linear").isChecked());
        Fill(dialog, "Representation", "Bode");
        EXPECT_TRUE(Control<COmegaEdit>(dialog, "Top").isEnabled());
        Click(dialog, "Linear");
        // On the linear scale a magnitude cannot be negative, unlike a value in decibels, so -1 is
        // refused and the dialog stays open.
        Type(dialog, "Bottom", "-1");
        dialog.accept();
        EXPECT_THAT(FindControl(dialog, "Don't plot the magnitude.")->isEnabled(), true);
        Type(dialog, "Bottom", "0");
        Fill(dialog, "Representation", "Nyquist");
        dialog.accept();
    });
    view->Dialogs().Axes().EditVerticalAxis(Pane(), 0);
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("for magnitude: Range bottom, -1")));
    EXPECT_TRUE(Pane().IsNyquist());
}

TEST_F(AcDialogs, TheRightAxisClosesOnADoubleClickOfItsRadioButtons) {
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(FindControl(dialog, "Don't plot phase.")->isEnabled(), true);
        Click(dialog, "Group Delay");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(Control<COmegaEdit>(dialog, "Top").isEnabled());
        // The first click just chooses the button. The second one, right after it on the same
        // button, closes the dialog and applies the choice.
        Click(dialog, "Group Delay");
        EXPECT_FALSE(dialog.isVisible());
    });
    view->Dialogs().Axes().EditVerticalAxis(Pane(), 1);
    // The group delay takes the place of the phase on the right axis, so one flag goes on as the
    // other goes off.
    EXPECT_TRUE(Pane().showGroupDelay);
    EXPECT_FALSE(Pane().showPhase);
}

TEST_F(AcDialogs, ManualLimitsOfABodePlotOfferTheScalesOfTheMagnitude) {
    user.WillUseDialog([](QDialog& dialog) {
        const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
        // A failed ASSERT returns from this callback alone; the code after Execute still runs.
        ASSERT_EQ(groups.size(), 3);
        auto& scale = *groups[0]->findChild<QComboBox*>();
        EXPECT_EQ(scale.currentText(), "Decibel");
        EXPECT_FALSE(groups[1]->findChild<QCheckBox*>()->isEnabled());
        // Top and Bottom occur in both vertical groups, so the fields are looked up within a
        // group. A bottom of 0 with a top of -90 is upside down and is refused.
        Type(*groups[1], "Bottom", "0");
        Type(*groups[1], "Top", "-90");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        Type(*groups[1], "Top", "10");
        // Qt emits activated for a choice made by the user but not for setCurrentIndex, so the
        // signal is sent by hand. The top is then rewritten for the linear scale, where 0 dB reads
        // 1.
        scale.setCurrentIndex(0);
        emit scale.activated(0);
        EXPECT_EQ(Control<COmegaEdit>(*groups[0], "Top").Text(), "1");
        dialog.accept();
    });
    Execute(kManualLimits);
    EXPECT_THAT(user.MessageTexts(), ElementsAre("Bad range set for right vertical axis. The top "
                                                 "value must be greater than the bottom."));
    EXPECT_EQ(Pane().yAxes[0].mode, AxisMode::Linear);
    EXPECT_DOUBLE_EQ(Pane().yAxes[0].high, 1);
    EXPECT_DOUBLE_EQ(Pane().yAxes[1].high, 10);
}

// With x = 2 pi f * 1 ms the expected values are -10 log10(1 + x^2) dB, -atan(x) and 1 ms / (1 +
// x^2). At x = 1, about 159 Hz, that is -3.01 dB, -45 degrees and 0.5 ms.
TEST_F(AcDialogs, TheComplexReadoutShowsGainPhaseAndDelay) {
    ClickAt(Label(0));
    QDialog& readout = view->Dialogs().Traces().Readouts().ComplexWindow();
    ASSERT_TRUE(readout.isVisible());
    EXPECT_FALSE(view->Dialogs().Traces().Readouts().RealWindow().isVisible());
    const double frequency = FieldValue(readout, "Freq");
    const double omegaTau = 2 * std::numbers::pi * frequency * 1e-3;
    EXPECT_NEAR(FieldValue(readout, "Mag"), -10 * std::log10(1 + omegaTau * omegaTau), 0.01);
    EXPECT_NEAR(FieldValue(readout, "Group Delay"), 1e-3 / (1 + omegaTau * omegaTau), 1e-6);
    EXPECT_NEAR(FieldValue(readout, "Phase"), -std::atan(omegaTau) * 180 / std::numbers::pi, 0.01);

    // Without the group delay rows the window closes up, and stays in its corner.
    const QRect bode = readout.frameGeometry();
    // Set directly on the pane, so ShowCursors is needed to refresh the readout. The real part of
    // the gain is 1 / (1 + x^2), which is 0.5 at x = 1.
    Pane().representation = Representation::Cartesian;
    view->ShowCursors();
    EXPECT_NEAR(FieldValue(readout, "Real"), 1 / (1 + omegaTau * omegaTau), 1e-4);
    EXPECT_LT(readout.height(), bode.height());
    EXPECT_EQ(readout.frameGeometry().bottomRight(), bode.bottomRight());
}

}  // namespace
}  // namespace vorna
