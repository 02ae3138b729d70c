/// Places for the buttons of a dialog other than the row at the bottom right that `FormDialog`
/// gives them.
#pragma once

#include <utility>
#include <vector>

class QPushButton;

namespace vorna {

class FormDialog;

/// Cancel on the middle of the first quarter of the dialog's width and OK on the middle of the
/// last, as the attribute dialogs have them. Called once the body is complete.
void SpreadOkAndCancel(FormDialog& dialog);

/// Rows of two buttons, one at each edge, from the top down; the dialog's OK and Cancel are taken
/// into them from its own row, which goes. Called once the body is complete.
struct ButtonPair {
    QPushButton* left;
    QPushButton* right;
};
void ArrangeButtonRows(FormDialog& dialog, const std::vector<ButtonPair>& rows);
/// The dialog's own OK or Cancel, for `ArrangeButtonRows`.
QPushButton* OkButton(FormDialog& dialog);
QPushButton* CancelButton(FormDialog& dialog);

}  // namespace vorna
