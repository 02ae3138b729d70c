/*
 * Runs modal forms over a local copy of the caller's values. Fields are tied by reference to that
 * copy, so the edits reach the caller as a return value after OK, and Cancel gives an empty
 * optional. The three JustifiedText dialogs share one path: AddMainText and AddJustificationCombo
 * build the fields, then RunAndTrim runs the form and trims the text. The schematic dialog ties
 * just its radios and justification this way and reads its multi-line box by hand after Run.
 */
#include "symbol/dialogs/justified_text_dialogs.h"

#include <QButtonGroup>

#include "base/clock.h"
#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "symbol/dialogs/instance_name_check.h"
#include "symbol/dialogs/multi_line_edit.h"

namespace vorna {
namespace {

constexpr int kTextWidth = 340;
constexpr int kDirectiveWidth = 520;
constexpr int kDirectiveLines = 6;

// One row of the list with the codes for both states of the "Vertical Text" box. The first row has
// the same code twice, so the box makes no difference to a hidden text.
struct JustificationItem {
    const char* text;
    Justification horizontal;
    Justification vertical;
};

// "(not visible)" must stay first: ItemIndex answers 0 for a hidden code, and
// AddJustificationCombo drops the row by skipping one element.
constexpr JustificationItem kJustificationItems[] = {
    {"(not visible)", Justification::Invisible, Justification::Invisible},
    {"Left", Justification::Left, Justification::VLeft},
    {"Right", Justification::Right, Justification::VRight},
    {"Center", Justification::Center, Justification::VCenter},
    {"Top", Justification::Top, Justification::VTop},
    {"Bottom", Justification::Bottom, Justification::VBottom},
};

enum class Hiding { Offered, NotOffered };

// The index counts within `items`, not within the whole table: Left is 1 in the full list but 0
// once the first row is dropped. A visible code that no row holds is shown as Left. That second
// call finds its row because both spans contain Left, so the recursion stops there.
int ItemIndex(std::span<const JustificationItem> items, Justification code) {
    if (!IsVisible(code)) return 0;
    const auto found = std::ranges::find_if(items, [code](const JustificationItem& item) {
        return item.horizontal == code || item.vertical == code;
    });
    if (found == items.end()) return ItemIndex(items, Justification::Left);
    return static_cast<int>(found - items.begin());
}

/// A list and a "Vertical Text" box that together edit one code.
void AddJustificationCombo(Form form, const QString& label, Justification& code,
                           Hiding hiding = Hiding::Offered) {
    constexpr int kVerticalBit = 32;
    // The table has static storage, so the lambdas below can keep this span by value after the
    // function has returned.
    const auto items = std::span(kJustificationItems).subspan(hiding == Hiding::Offered ? 0 : 1);
    auto* combo = form.Add(label, new QComboBox);
    for (const JustificationItem& item : items) combo->addItem(item.text);
    auto* vertical = form.Add(label.isEmpty() ? "" : " ", new QCheckBox("Vertical Text"));

    // The lambdas run after this function has returned, so they copy the widget pointers and the
    // span. `code` is held by reference and must outlive the dialog.
    const auto load = [=, &code] {
        combo->setCurrentIndex(ItemIndex(items, code));
        vertical->setChecked((static_cast<int>(code) & kVerticalBit) != 0);
    };
    // The row gives the direction and the box picks the column: "Center" with the box ticked
    // stores VCenter, without it Center.
    const auto store = [=, &code] {
        const JustificationItem& item = items[combo->currentIndex()];
        code = vertical->isChecked() ? item.vertical : item.horizontal;
    };
    form.Fields().Add({combo, load, store});
}

QLineEdit* AddMainText(Form form, const QString& label, std::string& text) {
    QLineEdit* edit = form.Text(label, text);
    edit->setMinimumWidth(kTextWidth);
    // With the old text selected, the first key typed replaces it.
    edit->selectAll();
    edit->setFocus();
    return edit;
}

/// `edited` is what the dialog's fields are tied to.
std::optional<JustifiedText> RunAndTrim(FormDialog& dialog, JustifiedText& edited) {
    // Trimming waits for OK, so the user's blanks are left alone while typing. A text of nothing
    // but blanks comes back empty, which EditSymbolItemAt takes as a wish to delete it.
    if (!dialog.Run()) return std::nullopt;
    edited.text = std::string(TrimBlanks(edited.text));
    return edited;
}

// Detects a double click from two idClicked signals. The first click just starts the stopwatch; a
// later one accepts the dialog if it follows within the system's interval, and restarts the watch
// either way. At 500 ms, clicks 0.3 s apart accept, while clicks 0.7 s apart do not. The two
// clicks may fall on different radios.
void AcceptOnDoubleClick(const QButtonGroup& radios, QDialog& dialog) {
    QObject::connect(&radios, &QButtonGroup::idClicked, &dialog,
                     [&dialog, sinceClick = std::optional<Stopwatch>()]() mutable {
                         // Qt gives the interval in milliseconds, the stopwatch is read in
                         // seconds.
                         const double interval = QApplication::doubleClickInterval() / 1000.0;
                         if (sinceClick && sinceClick->Seconds() < interval) dialog.accept();
                         sinceClick.emplace();
                     });
}

}  // namespace

std::optional<JustifiedText> RunAttributeEditDialog(const AttributeEditRequest& request) {
    JustifiedText edited = request.window;
    FormDialog dialog(ToQString(request.title));
    Form form = dialog.Body();
    AddMainText(form, {}, edited.text);
    AddJustificationCombo(form.Group("Justification"), {}, edited.justification);
    // The name is compared with the text in `request`, which stays as it was while `edited`
    // changes. For other attributes the first operand already accepts.
    dialog.AcceptWhen([&] {
        return !request.isInstanceName ||
               ConfirmInstanceName(dialog, edited.text, request.window.text,
                                   InstanceNameEditor::AttributeWindow);
    });
    dialog.setSizeGripEnabled(true);
    // Taken after the last field is added, since the hint depends on the contents. The grip can
    // then change just the width.
    dialog.setFixedHeight(dialog.sizeHint().height());
    return RunAndTrim(dialog, edited);
}

std::optional<JustifiedText> RunSymbolAttributeDialog(const SymbolAttributeRequest& request) {
    JustifiedText edited = request.window;
    FormDialog dialog("Symbol Attribute");
    Form form = dialog.Body();
    form.Value("Attribute:", ToQString(request.attributeName));
    // A value that may not be edited is still shown, and its justification stays open to change.
    EnableRow(*AddMainText(form, "String Contents:", edited.text), request.isValueEditable);
    AddJustificationCombo(form, "Justification:", edited.justification);
    return RunAndTrim(dialog, edited);
}

// `text` is taken by value and is itself the copy that the fields edit.
std::optional<JustifiedText> RunSymbolTextDialog(JustifiedText text) {
    FormDialog dialog("Edit Text on the Symbol:");
    Form form = dialog.Body();
    form.Value({}, "Visible text on the symbol without electrical/netlist interpretation.");
    AddMainText(form, {}, text.text);
    AddJustificationCombo(form, "Justification:", text.justification, Hiding::NotOffered);
    return RunAndTrim(dialog, text);
}

std::optional<SchematicTextFields> RunSchematicTextDialog(SchematicTextFields fields) {
    FormDialog dialog("Edit Text on the Schematic:");
    Form form = dialog.Body();
    std::vector<Form> columns = form.Columns(2);
    // The radios are numbered from 0, so "Comment" stands for false and "SPICE directive" for
    // true. That is the reverse of `isComment`, hence the negation here and again after Run.
    bool isDirective = !fields.isComment;
    Form netlisting = columns[0].Group("How to netlist this text");
    AcceptOnDoubleClick(*netlisting.Radios(isDirective, {"Comment", "SPICE directive"}), dialog);
    const Form placing = columns[1].Group("Justification");
    AddJustificationCombo(placing, {}, fields.justification);
    // Makes the left group at least as high as the right one, whose contents must be in place
    // before its hint is read.
    netlisting.Widget()->setMinimumHeight(placing.Widget()->sizeHint().height());

    // This box is not tied to `fields.text`; the text is fetched from it after OK.
    auto* edit = form.Add({}, new MultiLineEdit(kDirectiveLines));
    edit->setMinimumWidth(kDirectiveWidth);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->SetText(fields.text);
    edit->setFocus();
    form.Note("Type Ctrl-M to start a new line.");
    dialog.setSizeGripEnabled(true);
    if (!dialog.Run()) return std::nullopt;

    // Puts a blank into an empty line, so that "a", an empty line and "b" come back as "a\r\n
    // \r\nb". Trimming comes first and works on the ends of the whole text.
    fields.text = ReplaceAll(TrimBlanks(edit->Text()), "\r\n\r\n", "\r\n \r\n");
    fields.isComment = !isDirective;
    return fields;
}

}  // namespace vorna
