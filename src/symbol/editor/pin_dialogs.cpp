/*
 * Holds the dialog for one pin, the table of all pins, and the conversions between a pin's stored
 * justification code and the separate position and vertical fields that the dialog edits. Both
 * dialogs edit copies and return an optional, leaving undo and the symbol to the caller. The pin
 * dialog also checks the label before it closes and records the last focused field through a
 * reference, so the next call can start there.
 */
#include "symbol/editor/pin_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/circuit_names.h"
#include "base/number_parse.h"
#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"
#include "schematic/model/nets/bus_names.h"
#include "shell/controls/list_edit_ctrl.h"

namespace vorna {
namespace {

// The order is shared with the radio captions in RunPinPropertiesDialog and the button ids in
// ArrangeAroundBody; a change in one place needs the others. Index 4, None, is also the fallback
// for an unknown position.
constexpr Justification kPositions[] = {Justification::Left, Justification::Right,
                                        Justification::Top, Justification::Bottom,
                                        Justification::None};
constexpr std::size_t kQuestionLength = 1024;
constexpr int kMostNetlistOrder = 512;
constexpr int kMostOffset = 50;
/// What the pin dialog lets the user type, and what the pin table keeps of a name.
constexpr int kLongestLabel = 15;
constexpr std::size_t kLongestTableName = 31;
// Lists the members as a sentence: two give "A and B", three give "A, B, and C".
std::string BusQuestion(const std::string& label, const std::vector<std::string>& members) {
    std::string text = fmt::format("\"{}\" is an array of parts:\n\n  ", label);
    std::size_t shown = 0;
    // The length is tested before a member is added, so the text can pass the limit by one member.
    // A list cut short ends in "...".
    for (; shown < members.size() && text.size() < kQuestionLength; ++shown) {
        if (shown > 0 && members.size() != 2) text += ',';
        text += ' ';
        if (shown + 1 == members.size() && members.size() > 1) text += "and ";
        text += members[shown];
    }
    if (shown < members.size()) text += "  ...";
    return text + "\n\n Is this what you want?";
}

/// The reason why a pin cannot have the label; empty when it can.
std::string LabelRefusal(std::string_view label) {
    // An empty label passes every test. Bus names return before the character tests, since colons
    // and braces are refused for other labels only.
    if (label == "0") return "A pin can not be called \"0\"";
    if (IsBusName(label)) return {};
    if (label.find(':') != std::string_view::npos)
        return "The colon character, ':' is not allowed\nin a pin name unless it is a BUS pin.";
    if (label.find('}') != std::string_view::npos)
        return "The closing curly brace character, '}', is not\nallowed in a pin name unless it is "
               "a BUS pin.";
    if (label.find('{') != std::string_view::npos)
        return "The opening curly brace character, '{', is not\nallowed in a pin name unless it is "
               "a BUS pin.";
    return {};
}

/// Sets the radios of the label positions around a picture of a symbol's body, each on the side
/// that it names, with NONE below them.
void ArrangeAroundBody(QButtonGroup& group) {
    QWidget* holder = group.button(0)->parentWidget();
    // A widget holds one layout at a time, so the old one must go before the grid is installed.
    // The buttons are children of the widget, not of the layout, and survive.
    delete holder->layout();
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins({});
    auto* body = new QFrame;
    body->setFrameShape(QFrame::Box);
    body->setFixedSize(72, 40);
    grid->addWidget(group.button(2), 0, 1, Qt::AlignHCenter);
    grid->addWidget(group.button(0), 1, 0);
    grid->addWidget(body, 1, 1, Qt::AlignCenter);
    grid->addWidget(group.button(1), 1, 2);
    grid->addWidget(group.button(3), 2, 1, Qt::AlignHCenter);
    grid->addWidget(group.button(4), 3, 0, 1, 3);
}

}  // namespace

// Joins position and direction into the stored code: 2 with vertical set becomes 2 | 32 = 34. Code
// 0 never takes the bit, so a pin without a position has a single code.
Justification PinLabelPosition(const PinFields& fields) {
    const int code = static_cast<int>(fields.position);
    return static_cast<Justification>(fields.vertical && code != 0 ? code | 0x20 : code);
}

// The reverse of PinLabelPosition: 34 splits into 2 and vertical. Zero and negative codes become
// position 0, not vertical.
PinFields FieldsOfPin(const SymbolPin& pin) {
    const int code = static_cast<int>(pin.justification);
    return {.label = pin.name,
            .netlistOrder = pin.spiceOrder,
            .position = static_cast<Justification>(code > 0 ? code & ~0x20 : 0),
            .vertical = code > 0 && (code & 0x20) != 0,
            .offset = pin.labelOffset};
}

// Edits a copy and leaves `fields` untouched for comparison with the old label. The position is
// edited as an index into kPositions and turned back into a code at the end.
std::optional<PinFields> RunPinPropertiesDialog(const PinFields& fields, PinDialogFocus& focus) {
    PinFields edited = fields;
    const auto found = std::ranges::find(kPositions, edited.position);
    int positionIndex = static_cast<int>(found == std::end(kPositions) ? 4 : found - kPositions);

    FormDialog dialog("Pin/Port Properties");
    Form form = dialog.Body();
    QLineEdit* label = form.Text("Label:", edited.label);
    // A pin read from a file may lie outside the limits; accepting it unchanged must not change it.
    label->setMaxLength(std::max(kLongestLabel, static_cast<int>(edited.label.size())));
    QSpinBox* order = form.Integer("Netlist Order:", edited.netlistOrder, 1, kMostNetlistOrder);
    ArrangeAroundBody(
        *form.Group("Pin Label Position")
             .Radios(positionIndex, {"LEFT", "RIGHT", "TOP", "BOTTOM", "NONE(Not Visible)"}));
    form.Check("Vertical Text", edited.vertical);
    QSpinBox* offset = form.Integer("Offset:", edited.offset, 0, kMostOffset);

    QWidget* edits[] = {label, order, offset};
    // The loop index is cast to PinDialogFocus, so `edits` must follow the order of that enum.
    for (int i = 0; i < 3; ++i) {
        // With the dialog as context object, Qt drops the connection when the dialog is destroyed,
        // so `focus` is not written after the call.
        QObject::connect(qApp, &QApplication::focusChanged, &dialog,
                         [i, edit = edits[i], &focus](QWidget*, QWidget* now) {
                             // Within a spin box the focus can lie on its inner line edit, hence
                             // the look at the parent. `now` is null when the focus leaves the
                             // application.
                             if (now == edit || (now && now->parentWidget() == edit)) {
                                 focus = static_cast<PinDialogFocus>(i);
                             }
                         });
    }
    // Returns to the field that was used last and selects its number, so that typing replaces it.
    if (focus != PinDialogFocus::Label) {
        QSpinBox* spin = focus == PinDialogFocus::NetlistOrder ? order : offset;
        spin->setFocus();
        spin->selectAll();
    }

    bool cancelled = false;
    // Runs when the user tries to accept. False keeps the dialog open, so a refused label can be
    // corrected in place.
    dialog.AcceptWhen([&] {
        // Trimming comes first, so the checks and the caller see the same label.
        edited.label = std::string(TrimBlanks(edited.label));
        if (const std::string refusal = LabelRefusal(edited.label); !refusal.empty()) {
            ShowMessage(refusal);
            return false;
        }
        // A bus label that was there before, apart from its case, is not questioned again.
        if (!IsBusName(edited.label) || EqualsNoCase(edited.label, fields.label)) return true;
        const std::vector<std::string> members =
            ExpandBusNames(edited.label).value_or(std::vector<std::string>{});
        const Answer answer = Ask({BusQuestion(edited.label, members), Buttons::YesNoCancel,
                                   MessageIcon::Question, "Wendril"});
        // Cancel in the question gives up the whole dialog, while No returns to it. The flag makes
        // the result empty whatever Run reports.
        if (answer == Answer::Cancel) {
            cancelled = true;
            dialog.reject();
        }
        return answer == Answer::Yes;
    });
    if (!dialog.Run() || cancelled) return std::nullopt;
    edited.position = kPositions[std::clamp(positionIndex, 0, 4)];
    return edited;
}

// The sort is stable, so sorting by number and then by name leaves pins of equal name in the order
// of their numbers. Names are compared without regard to case.
void SortPins(std::vector<SymbolPin>& pins, PinColumn column) {
    if (column == PinColumn::Name) {
        std::ranges::stable_sort(pins, [](const SymbolPin& a, const SymbolPin& b) {
            return CompareNoCase(a.name, b.name) < 0;
        });
    } else {
        std::ranges::stable_sort(pins, {}, &SymbolPin::spiceOrder);
    }
}

namespace {

// `pins_` holds the data and the table shows it, with row i standing for pins_[i]. User edits live
// in the cells until ReadList fetches them, so that must happen before the vector is sorted or
// handed out.
class PinListDialog : public QDialog {
public:
    explicit PinListDialog(std::vector<SymbolPin> pins)
        : pins_(std::move(pins)), list_(new CListEditCtrl({"Name", "SpiceOrder"}, this)) {
        setWindowTitle("Pin List/Netlist Order");
        setSizeGripEnabled(true);
        // An extra empty row would have no pin behind it.
        list_->SetAppendEmptyRow(false);
        list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        list_->horizontalHeader()->setSectionsClickable(true);
        // Cancel keeps to the left edge and OK to the right one, however wide the dialog grows.
        auto* ok = new QPushButton("OK");
        auto* cancel = new QPushButton("Cancel");
        ok->setDefault(true);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cancel);
        buttons->addStretch();
        buttons->addWidget(ok);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list_);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
            // Read, sort, fill: without the first step, refilling the table would throw away what
            // was typed since the last read.
            ReadList();
            SortPins(pins_, column == 0 ? PinColumn::Name : PinColumn::SpiceOrder);
            FillList();
        });
        // A right click, like a double click, edits the name of the chosen pin.
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list_, &QWidget::customContextMenuRequested, this, [this] {
            if (const int row = list_->GetSelectedItem(); row >= 0) list_->EditSubItem(row, 0);
        });
        FillList();
        resize(300, 420);
        // The opening size is also the smallest one.
        setMinimumSize(size());
    }

    // Not const, because it first fetches the cells. The reference points into the dialog, so the
    // caller copies the pins while the dialog still exists.
    const std::vector<SymbolPin>& Pins() {
        ReadList();
        return pins_;
    }

private:
    void FillList() {
        list_->setRowCount(0);
        for (const SymbolPin& pin : pins_) {
            list_->AppendRow({ToQString(pin.name), QString::number(pin.spiceOrder)});
        }
    }

    // Overwrites name and number alone; the other members of a pin travel with it through sorting.
    // Names are cut to 31 characters here, not while typing.
    void ReadList() {
        for (std::size_t row = 0; row < pins_.size(); ++row) {
            const int i = static_cast<int>(row);
            pins_[row].name = ToLatin1(list_->CellText(i, 0)).substr(0, kLongestTableName);
            pins_[row].spiceOrder = LeadingInteger(ToLatin1(list_->CellText(i, 1)));
        }
    }

    std::vector<SymbolPin> pins_;
    CListEditCtrl* list_;
};

}  // namespace

// Gives nothing after Cancel and also when OK changed nothing.
std::optional<std::vector<SymbolPin>> RunPinListDialog(const std::vector<SymbolPin>& pins) {
    PinListDialog dialog(pins);
    if (!RunModal(dialog)) return std::nullopt;
    std::vector<SymbolPin> edited = dialog.Pins();
    // Compares position by position, so a new order of the same pins counts as a change too.
    const bool same = std::ranges::equal(edited, pins, [](const SymbolPin& a, const SymbolPin& b) {
        return a.name == b.name && a.spiceOrder == b.spiceOrder;
    });
    if (same) return std::nullopt;
    // Marks are cleared on the returned copy, not on the caller's pins.
    for (SymbolPin& pin : edited) pin.marks = {};
    return edited;
}

}  // namespace vorna
