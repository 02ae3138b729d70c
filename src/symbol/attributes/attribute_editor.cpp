/*
 * Shows the selected row of the list in a line of controls and writes each edit straight into that
 * row. A change of selection runs ShowSelectedRow, which fills the line; an edit stores its value
 * and ends in FinishEdit, which calls the owner's function and has the list show its texts again.
 * The value is edited in a line edit or, for SpiceModel once choices were offered, in a combo box.
 */
#include "symbol/attributes/attribute_editor.h"

#include "platform/qt_text.h"
#include "schematic/model/attributes/attribute_table.h"

namespace vorna {
namespace {

constexpr int kListWidth = 560;
constexpr int kNameWidth = 90;

}  // namespace

AttributeEditor::AttributeEditor(std::vector<AttributeRow>& rows, Options options)
    : options_(std::move(options)),
      description_(MakeAttributeDescriptionLabel()),
      name_(new QLabel),
      equals_(new QLabel),
      value_(new QLineEdit),
      spiceModels_(new QComboBox),
      visible_(new QCheckBox("Visible:")),
      list_(new AttributeList(rows, options_.columns)),
      listAll_(new QCheckBox("List all possible Attributes")) {
    LayOut();
    list_->ShowGridLines();
    // By default a QLineEdit holds 32767 characters, and setText would cut a longer value.
    value_->setMaxLength(std::numeric_limits<int>::max());
    // textEdited and clicked come from the user only, so filling the controls stores nothing.
    // currentTextChanged also follows changes by the program, which is why those are made under a
    // QSignalBlocker.
    connect(value_, &QLineEdit::textEdited, this, &AttributeEditor::StoreValue);
    connect(spiceModels_, &QComboBox::currentTextChanged, this, &AttributeEditor::StoreValue);
    connect(visible_, &QCheckBox::clicked, this, [this](bool checked) {
        // Here and in StoreValue a row must be selected; ShowSelectedRow disables or hides the
        // controls when there is none.
        list_->SelectedRow()->visible = checked;
        FinishEdit();
    });
    connect(listAll_, &QCheckBox::toggled, list_, &AttributeList::SetListAll);
    connect(list_, &AttributeList::SelectedRowChanged, this, &AttributeEditor::ShowSelectedRow);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this] { name_->buddy()->setFocus(Qt::TabFocusReason); });
    ShowSelectedRow();
    setFocusProxy(list_);
}

// The list is a child widget, deleted by the QWidget destructor after the members here are gone.
// By then it must no longer reach ShowSelectedRow.
AttributeEditor::~AttributeEditor() {
    list_->disconnect(this);
}

void AttributeEditor::OfferSpiceModels(const QStringList& choices) {
    // Adding items to an empty combo box makes the first one current, which would be stored in
    // whichever row is selected.
    const QSignalBlocker quiet(spiceModels_);
    spiceModels_->addItems(choices);
    list_->Select(AttributeId::SpiceModel);
    setFocusProxy(spiceModels_);
}

void AttributeEditor::LayOut() {
    auto* line = new QHBoxLayout;
    line->addWidget(name_);
    line->addWidget(equals_);
    line->addWidget(value_, 1);
    line->addWidget(spiceModels_, 1);
    line->addWidget(visible_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(description_);
    layout->addLayout(line);
    layout->addWidget(list_, 1);
    layout->addWidget(listAll_);

    name_->setMinimumWidth(kNameWidth);
    name_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    equals_->setMinimumWidth(fontMetrics().horizontalAdvance('='));
    list_->setMinimumWidth(kListWidth);
    // A Visible column has to be the last one to be noticed here, and there must be at least one
    // column.
    visible_->setVisible(options_.columns.back().content == AttributeColumn::Visible);
    listAll_->setVisible(options_.inProjectMode);
}

void AttributeEditor::ShowSelectedRow() {
    const AttributeRow* row = list_->SelectedRow();
    description_->setText(row ? ToQString(AttributeDescription(row->id, options_.inProjectMode))
                              : "");
    name_->setText(row ? ToQString(AttributeName(row->id)) : "");
    equals_->setText(row ? "=" : "");
    value_->setText(row ? ToQString(row->value) : "");
    value_->setEnabled(row && row->editable);
    visible_->setChecked(row && row->visible);
    visible_->setEnabled(row && AttributeWindowNumber(row->id) >= 0);

    const bool isChosen = row && row->id == AttributeId::SpiceModel && spiceModels_->count() > 0;
    if (isChosen) {
        const QSignalBlocker quiet(spiceModels_);
        // MatchFixedString ignores case, so a value "abc" finds the choice "ABC". The row keeps
        // its own spelling until another choice is made.
        spiceModels_->setCurrentIndex(spiceModels_->findText(value_->text(), Qt::MatchFixedString));
    }
    value_->setVisible(!isChosen);
    spiceModels_->setVisible(isChosen);
    // A double click in the list focuses the buddy, so it has to be the control that is showing.
    name_->setBuddy(isChosen ? static_cast<QWidget*>(spiceModels_) : value_);
}

void AttributeEditor::StoreValue(const QString& text) {
    // Only the row gets the trimmed text. The line edit keeps its blanks, so a space can be typed
    // before the next word.
    list_->SelectedRow()->value = ToLatin1(text.trimmed());
    FinishEdit();
}

void AttributeEditor::FinishEdit() {
    if (options_.edited) options_.edited();
    list_->RefreshTexts();
}

QLabel* MakeAttributeDescriptionLabel() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    return label;
}

}  // namespace vorna
