/// How relodex tells of a failure when nobody may be reading its standard error, as when the
/// update started it from a window.
#pragma once

#include <memory>
#include <string>

class QMessageBox;

namespace vorna {

/// The box of a failed hand-over: titled "Relodex", with the error icon, above other windows.
std::unique_ptr<QMessageBox> MakeFailureBox(const std::string& message);

/// Shows that box until it is closed, when a display is named to show it on. Qt runs in a process
/// of its own, so a display that can't be reached changes nothing for the caller.
void ShowFailureBox(const std::string& message);

}  // namespace vorna
