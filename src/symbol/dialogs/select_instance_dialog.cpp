/*
 * Asks for one name out of a list, and skips the dialog when there is nothing to choose. Voltages
 * are listed as "V(name)", but the bare name is returned.
 */
#include "symbol/dialogs/select_instance_dialog.h"

#include "platform/dialogs/form.h"
#include "platform/qt_text.h"

namespace vorna {

std::optional<std::string> RunSelectInstanceDialog(std::vector<std::string> names,
                                                   MemberKind kind) {
    constexpr int kListWidth = 260;
    // Must precede the count: an empty name and "a" then give "a" without a question.
    std::erase(names, "");
    if (names.empty()) return std::nullopt;
    if (names.size() == 1) return names.front();

    const bool isVoltage = kind == MemberKind::Voltage;
    QStringList items;
    for (const std::string& name : names) items << ToQString(isVoltage ? "V(" + name + ")" : name);
    // `items` has the order of `names`, so one index serves both.
    std::size_t chosen = 0;
    FormDialog dialog(isVoltage ? "Select Voltage" : "Select Instance");
    dialog.Body().Choice({}, chosen, items)->setMinimumWidth(kListWidth);
    if (!dialog.Run()) return std::nullopt;
    return names[chosen];
}

}  // namespace vorna
