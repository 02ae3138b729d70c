/// The one seam through which the program waits for the user: message boxes, file dialogs, modal
/// dialogs and pop-up menus. Tests put their own Prompter in place of the real one. Program code
/// calls the functions of messages.h and file_dialogs.h, and RunModal.
#pragma once

#include "platform/dialogs/file_dialogs.h"
#include "platform/dialogs/messages.h"

class QDialog;
class QMenu;
class QPoint;

namespace vorna {

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer Ask(const Message& message) = 0;
    virtual FileChoice ChooseFiles(const FileRequest& request) = 0;
    virtual int RunDialog(QDialog& dialog) = 0;
    virtual void RunMenu(QMenu& menu, const QPoint& screenPosition) = 0;
};

/// The innermost ScopedPrompter's, or else the one that shows real windows.
Prompter& CurrentPrompter();

/// Makes a prompter the current one for as long as it lives.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter& prompter);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous_;
};

/// Use in place of QDialog::exec. True when the dialog was accepted; QDialog::result() tells more.
/// A dialog without a parent appears over the active window.
bool RunModal(QDialog& dialog);

}  // namespace vorna
