/*
 * Packs the arguments of the short helpers into a ModelMessage and passes it to the virtual Show,
 * so a host has only that one to implement for messages.
 */
#include "schematic/model/model_host.h"

#include <ostream>

#include "base/encoding.h"

namespace vorna {

void ModelHost::ShowMessage(std::string text) {
    Show({std::move(text)});
}

void ModelHost::ShowWarning(std::string title, std::string text) {
    Show({std::move(text), std::move(title), ModelMessage::Severity::Warning});
}

void ModelHost::ShowError(std::string title, std::string text) {
    Show({std::move(text), std::move(title), ModelMessage::Severity::Error});
}

void ConsoleModelHost::Show(const ModelMessage& message) {
    if (!message.title.empty()) stream_ << message.title << ": ";
    stream_ << MixedTextToUtf8(message.text) << '\n';
}

bool ConsoleModelHost::Ask(const ModelQuestion& question) {
    // The question goes out as an error, since nobody is there to answer.
    ShowError(question.title, question.text);
    return false;
}

}  // namespace vorna
