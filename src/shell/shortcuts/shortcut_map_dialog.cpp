/*
 * Edits a working copy of the shortcut table, with one tab for each scope, and writes it back only
 * when Apply finds no duplicate. A click on a RowWidget selects its action; an event filter on the
 * dialog and its children then offers key events to TakeKey, which pairs a press with its release
 * and hands the shortcut to Assign. The rows show working_ and selected_ only as of their last
 * Refresh, so a change to either must be followed by ShowRows.
 */
#include "shell/shortcuts/shortcut_map_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <utility>

#include "platform/artwork.h"
#include "platform/commands/keys.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr int kShortcutWidth = 170;
constexpr int kColumnGap = 20;

// The order must be that of the ShortcutScope values, because a scope is cast straight to a tab
// index, both for the initial tab and in Apply.
constexpr struct {
    ShortcutScope scope;
    const char* title;
    const char* icon;
} kTabs[] = {
    {ShortcutScope::Schematic, "Schematic", "doc-schematic"},
    {ShortcutScope::Symbol, "Symbol", "doc-symbol"},
    {ShortcutScope::Waveform, "WaveForm", "doc-waveform"},
    {ShortcutScope::Netlist, "Netlist", "doc-netlist"},
};

}  // namespace

/// A command's name and its shortcut; a click on either selects the row.
class KeyboardShortcutMapDialog::RowWidget : public QWidget {
public:
    RowWidget(KeyboardShortcutMapDialog& dialog, const ShortcutRow& row)
        : dialog_(dialog), action_(row.action), text_(new QLineEdit) {
        setObjectName(ToQString(row.name));
        text_->setReadOnly(true);
        text_->setAlignment(Qt::AlignCenter);
        text_->setFixedWidth(kShortcutWidth);
        // The edit serves as a display only. Without focus it takes no keys, and being transparent
        // to the mouse it lets a click through to the row, whose mousePressEvent does the
        // selecting.
        text_->setFocusPolicy(Qt::NoFocus);
        text_->setAttribute(Qt::WA_TransparentForMouseEvents);
        text_->setPalette(RowPalette());

        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(new QLabel(objectName() + ':'), 1, Qt::AlignRight);
        layout->addWidget(text_);
    }

    void Refresh() {
        text_->setText(ToQString(ShortcutText(dialog_.working_[action_])));
        text_->setEnabled(dialog_.selected_ == action_);
    }

private:
    /// Only the selected row is enabled. It stands out, while the others stay easy to read.
    QPalette RowPalette() const {
        QPalette colors = palette();
        // Fetched before the Text colour is replaced below, since the rows that are not selected
        // keep the normal one.
        const QColor text = colors.color(QPalette::Active, QPalette::Text);
        colors.setColor(QPalette::Base, colors.color(QPalette::Active, QPalette::Highlight));
        colors.setColor(QPalette::Text, colors.color(QPalette::Active, QPalette::HighlightedText));
        // The calls above set their colour for all groups at once, so the disabled colours have to
        // come after them.
        colors.setColor(QPalette::Disabled, QPalette::Base, colors.color(QPalette::Window));
        colors.setColor(QPalette::Disabled, QPalette::Text, text);
        return colors;
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) dialog_.Select(action_);
    }

    KeyboardShortcutMapDialog& dialog_;
    ShortcutAction action_;
    QLineEdit* text_;
};

KeyboardShortcutMapDialog::KeyboardShortcutMapDialog(ShortcutTable& table, ShortcutScope initialTab,
                                                     QWidget* parent)
    : FormDialog("Keyboard Shortcut Map", parent),
      table_(table),
      working_(table),
      scopeTabs_(new QTabWidget) {
    Form form = Body();
    form.Note(
        "Click an item below and then press the new keyboard combination for the new short cut.");
    form.Add("", scopeTabs_);
    for (const auto& tab : kTabs)
        scopeTabs_->addTab(MakePage(tab.scope), Icon(tab.icon), tab.title);
    scopeTabs_->setCurrentIndex(static_cast<int>(initialTab));
    // A selection left behind on a hidden tab would go on receiving keys.
    connect(scopeTabs_, &QTabWidget::currentChanged, this, [this] { Select(std::nullopt); });

    // Only the working copy is reset, so cancelling the dialog still keeps the user's old
    // shortcuts.
    AddButton("Reset to Default Values", [this] {
        working_ = ShortcutTable();
        ShowRows();
    });
    AcceptWhen([this] { return Apply(); });

    // This comes after the pages and the buttons are made, because findChildren sees only widgets
    // that exist by now; one added later would handle its keys unfiltered.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    ShowRows();
}

bool KeyboardShortcutMapDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Taking the ShortcutOverride as well keeps Qt from running a shortcut that is already bound
    // to the keys being pressed. While no row is selected, TakeKey declines and the dialog's keys
    // work as usual.
    const bool isKey =
        type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease;
    return (isKey && TakeKey(static_cast<QKeyEvent&>(*event))) ||
           FormDialog::eventFilter(watched, event);
}

QWidget* KeyboardShortcutMapDialog::MakePage(ShortcutScope scope) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(kColumnGap);
    const std::span<const ShortcutRow> rows = ShortcutRows(scope);
    const int height = static_cast<int>(rows.size() + 1) / 2;
    for (const ShortcutRow& row : rows) {
        rows_.push_back(new RowWidget(*this, row));
        grid->addWidget(rows_.back(), row.action.row % height, row.action.row / height);
    }
    // The empty line below the rows takes up the spare height and keeps them together at the top.
    grid->setRowStretch(height, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

void KeyboardShortcutMapDialog::Select(std::optional<ShortcutAction> action) {
    selected_ = action;
    ShowRows();
}

void KeyboardShortcutMapDialog::ShowRows() {
    for (RowWidget* row : rows_) row->Refresh();
}

// For Ctrl+K with Ctrl let go first, the press stores Ctrl+K, the release of Ctrl is declined as a
// modifier, and the release of K matches by key alone, so Ctrl+K is assigned.
bool KeyboardShortcutMapDialog::TakeKey(QKeyEvent& event) {
    const Shortcut shortcut = ShortcutOf(event);
    if (!selected_ || IsModifierKey(shortcut.key) || IsUnassignableKey(shortcut.key)) return false;
    event.accept();
    if (event.isAutoRepeat()) return true;
    // The modifiers are those held when the key went down: they are often let go first.
    if (event.type() == QEvent::KeyPress) pressed_ = shortcut;
    // A release alone is that of a key which answered a message box.
    if (event.type() == QEvent::KeyRelease && pressed_ && shortcut.key == pressed_->key) {
        // pressed_ is emptied before Assign runs, because Assign may open a message box that
        // handles further key events.
        Assign(*std::exchange(pressed_, std::nullopt));
    }
    return true;
}

// Needs a selected row, which TakeKey has checked. Delete clears the shortcut whatever modifiers
// are held, and so cannot itself be assigned. A reserved shortcut, or one that lacks a needed
// modifier, leaves the old one in place without a message.
void KeyboardShortcutMapDialog::Assign(Shortcut shortcut) {
    if (shortcut.key == Key::Delete) {
        if (Confirm("Remove this short cut?")) working_[*selected_] = {};
    } else if (!IsReservedShortcut(shortcut) && !NeedsModifier(selected_->scope, shortcut)) {
        working_[*selected_] = shortcut;
    }
    ShowRows();
}

bool KeyboardShortcutMapDialog::Apply() {
    const std::optional<DuplicateShortcut> duplicate = working_.FindDuplicate();
    if (!duplicate) {
        table_ = working_;
        return true;
    }
    const ShortcutAction action = duplicate->later.action;
    // The tab is changed first, because changing it clears the selection. Selecting the later
    // command then lets the next key press replace its shortcut.
    scopeTabs_->setCurrentIndex(static_cast<int>(action.scope));
    Select(action);
    ShowMessage("Duplicate Short Cut, \"%s\", found for functions\n\n\"%s\"\n\n     and\n\n\"%s\"",
                ShortcutText(working_[action]), duplicate->later.name, duplicate->earlier.name);
    return false;
}

}  // namespace vorna
