/// What the dialogs refuse in a component's name, and their question about names that are buses.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

class QDialog;

namespace vorna {

/// The dialogs word and order their checks a little differently.
enum class InstanceNameEditor { AttributeList, AttributeWindow, Block };

/// For a dialog's OK: true when it may go on. Otherwise the user has been told why not, or has
/// answered No, or Cancel, which closes the dialog.
bool ConfirmInstanceName(QDialog& dialog, std::string_view name, std::string_view initialName,
                         InstanceNameEditor editor);

/// Lists the members after the heading, which ends in its own line breaks and indent, and asks
/// whether they are meant. True after Yes; Cancel closes the dialog.
bool ConfirmBusMembers(QDialog& dialog, std::string heading, std::span<const std::string> members);

/// The member of an array of parts whose schematic the user wants; nothing when there is none.
std::optional<std::string> ChooseArrayMember(std::string_view busName);

}  // namespace vorna
