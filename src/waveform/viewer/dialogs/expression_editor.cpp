/*
 * Edits one expression in a modal dialog and returns the result, or nothing when the user cancels.
 * The request decides which rows exist: the horizontal axis gets only the text, a text that is no
 * trace yet also gets a disabled colour list, and a trace gets colour, cursors and deletion. The
 * answer starts as a copy of the request, so whatever was not offered comes back unchanged.
 */
#include "waveform/viewer/dialogs/expression_editor.h"

#include <fmt/printf.h>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "settings/color_tables.h"
#include "shell/controls/trace_color_combo.h"
#include "waveform/viewer/model/dialogs/trace_filter.h"

namespace vorna {
namespace {

/// Entries of the table that traces can have, counted as the colour index counts them.
constexpr std::size_t kPaletteSize =
    WaveformColorTable::kFirstTrace + WaveformColorTable::kTraceCount;

// A bare name is wrapped as a voltage and a name with a parenthesis is taken as it is: `out` gives
// `F(V(out), ...)`, and `I(R1)` gives `F(I(R1),...)`.
QString EditorTitle(const std::string& variableName) {
    if (variableName.empty()) return "Expression Editor";
    const char* format =
        variableName.find('(') != std::string::npos ? "F(%s,...)" : "F(V(%s), ...)";
    return ToQString("Expression Editor - " + fmt::sprintf(format, variableName));
}

}  // namespace

// Colour indices 0 and 1 both land on item 0, and from there on the item is one less than the
// index, so index 5 is item 4. An index beyond the palette shows its last entry.
int ColorItemOf(TraceColor color) {
    const std::size_t index = std::min(color.index, kPaletteSize - 1);
    return index == 0 ? 0 : static_cast<int>(index) - 1;
}

TraceColor ChooseColorItem(TraceColor color, int item) {
    if (item <= 0) return {};
    // An untouched list returns the colour exactly as it came, with its `userFixed` flag and even
    // an index that was clamped for display. Otherwise a plain OK would fix an automatic colour.
    if (item == ColorItemOf(color)) return color;
    return {static_cast<std::size_t>(item) + 1, true};
}

std::optional<ExpressionEditAnswer> RunExpressionEditor(const ExpressionEditRequest& request,
                                                        const WaveformColorTable& colors) {
    ExpressionEditAnswer answer{request.text, request.color, request.cursors};
    FormDialog dialog(EditorTitle(request.variableName));
    Form form = dialog.Body();
    const bool isTrace = !request.horizontalAxis && !request.textOnly;
    // Made only where the form has a row for them, which then owns them.
    TraceColorCombo* colorList = nullptr;
    QComboBox* cursorList = nullptr;
    if (!request.horizontalAxis) {
        Form choices = form.Columns(2).front();
        colorList = new TraceColorCombo(colors);
        choices.Add(isTrace && request.color.userFixed ? "Trace Color:" : "Default Color:",
                    colorList);
        if (isTrace) {
            cursorList = new QComboBox;
            cursorList->addItems({"(none)", "1st", "2nd", "1st & 2nd"});
            choices.Add("Attached Cursor:", cursorList);
            // The item number is a bit mask, 1 for the first cursor and 2 for the second, so both
            // give 3, the last item. Acceptance decodes it the same way, which ties the order of
            // the items to these numbers.
            cursorList->setCurrentIndex((request.cursors[0] ? 1 : 0) +
                                        (request.cursors[1] ? 2 : 0));
        }
        colorList->setCurrentIndex(ColorItemOf(request.color));
        EnableRow(*colorList, isTrace);
    }
    auto* prompt =
        form.Note(request.horizontalAxis ? "Algebraic expression for the horizontal axis:"
                                         : "Enter an algebraic expression to plot:");
    auto* edit = form.Add("", new QPlainTextEdit(ToQString(request.text)));
    prompt->setBuddy(edit);
    edit->setMinimumSize(420, 90);
    edit->moveCursor(QTextCursor::End);
    edit->setFocus();
    if (isTrace) {
        dialog.AddButton("Delete this Trace", [&] {
            answer.deleteRequested = true;
            dialog.accept();
        });
    }

    dialog.AcceptWhen([&] {
        if (isTrace) {
            const int cursors = cursorList->currentIndex();
            answer.cursors = {(cursors & 1) != 0, (cursors & 2) != 0};
            answer.color = ChooseColorItem(request.color, colorList->currentIndex());
        }
        answer.text = StripBlanksAndTabs(ToLatin1(edit->toPlainText()));
        edit->setPlainText(ToQString(answer.text));
        // An empty text is accepted without a check, as there is nothing to compile.
        if (answer.text.empty()) return true;
        const ExpressionVerdict verdict = CheckTypedExpression(answer.text, request.checker);
        if (verdict == ExpressionVerdict::PlotDefsFault) answer.text.clear();
        // The dialog stays open after a refusal, and a deletion request left standing would take
        // effect at the next OK.
        if (verdict == ExpressionVerdict::Refused) answer.deleteRequested = false;
        return verdict != ExpressionVerdict::Refused;
    });
    dialog.setSizeGripEnabled(request.sizeGrip);
    dialog.adjustSize();
    dialog.setMinimumSize(dialog.sizeHint());
    if (!dialog.Run()) return std::nullopt;
    return answer;
}

}  // namespace vorna
