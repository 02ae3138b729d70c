/// The dialog in which the user remaps the keyboard shortcuts of the four kinds of window.
#pragma once

#include <optional>
#include <vector>

#include "platform/dialogs/form.h"
#include "settings/shortcut_table.h"

class QKeyEvent;

namespace vorna {

class KeyboardShortcutMapDialog : public FormDialog {
public:
    /// Changes `table` only when the dialog is accepted.
    KeyboardShortcutMapDialog(ShortcutTable& table, ShortcutScope initialTab,
                              QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RowWidget;

    QWidget* MakePage(ShortcutScope scope);
    void Select(std::optional<ShortcutAction> action);
    void ShowRows();

    /// Tells whether the key was meant for the selected row.
    bool TakeKey(QKeyEvent& event);
    void Assign(Shortcut shortcut);

    /// Refuses, with a message, while two commands of one window have the same shortcut.
    bool Apply();

    ShortcutTable& table_;
    ShortcutTable working_;
    QTabWidget* scopeTabs_;
    std::vector<RowWidget*> rows_;
    std::optional<ShortcutAction> selected_;
    std::optional<Shortcut> pressed_;
};

}  // namespace vorna
