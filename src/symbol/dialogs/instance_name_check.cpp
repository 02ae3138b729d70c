/*
 * Checks a component's name before a dialog goes on, and puts up the messages and questions that
 * belong to it. ConfirmInstanceName first looks for forbidden characters, then expands a bus name
 * and has ConfirmBusMembers ask about the result. By the time either returns false, the user has
 * seen a message or answered a question. ChooseArrayMember expands a bus name to let the user pick
 * one member.
 */
#include "symbol/dialogs/instance_name_check.h"

#include <QDialog>

#include "base/encoding.h"
#include "base/text.h"
#include "platform/dialogs/messages.h"
#include "schematic/model/nets/bus_names.h"
#include "symbol/dialogs/select_instance_dialog.h"

namespace vorna {
namespace {

constexpr std::size_t kLongestListing = 1024;

std::string BraceRefusal(char brace) {
    return fmt::sprintf(
        "The %s curly brace character, '%c', is not allowed\n"
        "in an instance name unless it is a BUS'ed instance.",
        brace == '{' ? "opening" : "closing", brace);
}

std::optional<std::string> Refusal(std::string_view name, InstanceNameEditor editor) {
    const auto holds = [&](char c) { return name.find(c) != kNotFound; };
    if (std::ranges::any_of(name, IsBlank)) {
        return "The space character, ' ', is not\nallowed in an instance name.";
    }
    if (holds(kSectionSign)) {
        return "The chapter character, '\xA7', is not\nallowed in an instance name.";
    }
    // Blanks and the section sign are refused in every name; a bus name is exempt from the checks
    // that follow.
    if (IsBusName(name)) return std::nullopt;
    if (holds(':')) {
        return "The colon character, ':', is not allowed in an\n"
               "instance name unless it is a BUS'ed instance.";
    }
    // The order decides which brace is named when both occur: for a{b} the attribute window
    // complains of the closing one, the other editors of the opening one.
    const std::string_view braces = editor == InstanceNameEditor::AttributeWindow ? "}{" : "{}";
    const auto brace = std::ranges::find_if(braces, holds);
    if (brace != braces.end()) return BraceRefusal(*brace);
    return std::nullopt;
}

void ReportUnexpandable(std::string_view name) {
    ShowMessage("Trouble expanding bussed instance name: \"%s\"", name);
}

}  // namespace

bool ConfirmInstanceName(QDialog& dialog, std::string_view name, std::string_view initialName,
                         InstanceNameEditor editor) {
    name = TrimBlanks(name);
    const bool inList = editor == InstanceNameEditor::AttributeList;
    if (const auto refusal = Refusal(name, editor)) {
        ShowMessage(inList ? fmt::sprintf("Problem with InstName: %s\n\n%s", name, *refusal)
                           : *refusal);
        return false;
    }
    // A bus name left as it was, apart from case, is not asked about again, except in the
    // attribute list.
    if (!IsBusName(name) || (!inList && EqualsNoCase(name, initialName))) return true;

    const auto members = ExpandBusNames(name);
    if (!members) {
        ReportUnexpandable(name);
        return false;
    }
    return ConfirmBusMembers(
        dialog,
        fmt::sprintf("%s\"%s\" is an array of parts:\n\n  ", inList ? "InstName: " : "", name),
        *members);
}

bool ConfirmBusMembers(QDialog& dialog, std::string heading, std::span<const std::string> members) {
    std::string text = std::move(heading);
    std::size_t listed = 0;
    for (; listed < members.size() && text.size() < kLongestListing; ++listed) {
        // Two members read "A and B", three read "A, B, and C".
        text += listed > 0 && members.size() > 2 ? ", " : " ";
        if (listed > 0 && listed + 1 == members.size()) text += "and ";
        text += members[listed];
    }
    if (listed < members.size()) text += "  ...";
    const Answer answer =
        Ask({text + "\n\n Is this what you want?", Buttons::YesNoCancel, MessageIcon::Question});
    // Closes the dialog in addition; the return value is false, just as after No.
    if (answer == Answer::Cancel) dialog.reject();
    return answer == Answer::Yes;
}

std::optional<std::string> ChooseArrayMember(std::string_view busName) {
    auto members = ExpandBusMember(busName);
    if (members && !members->empty()) return RunSelectInstanceDialog(std::move(*members));
    ReportUnexpandable(busName);
    return std::nullopt;
}

}  // namespace vorna
