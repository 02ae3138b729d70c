/*
 * Puts a question to the user from whichever thread asks and brings the answer back. Confirm and
 * ShowMessage both go through Ask, which hands the message to the current prompter.
 */
#include "platform/dialogs/messages.h"

#include <QCoreApplication>
#include <QThread>
#include <iostream>

#include "base/encoding.h"
#include "platform/dialogs/prompter.h"

namespace vorna {

Answer CautiousAnswer(Buttons buttons) {
    if (buttons == Buttons::Ok) return Answer::Ok;
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

Answer Ask(const Message& message) {
    Answer answer = CautiousAnswer(message.buttons);
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        std::cerr << MixedTextToUtf8(message.text) << '\n';
        return answer;
    }
    // A blocking queued call from the GUI thread to itself would deadlock, so there the lambda
    // runs directly. Elsewhere the caller waits, which keeps the captured references valid.
    const bool onGuiThread = QThread::currentThread() == application->thread();
    QMetaObject::invokeMethod(
        application, [&] { answer = CurrentPrompter().Ask(message); },
        onGuiThread ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
    return answer;
}

bool Confirm(std::string text, MessageIcon icon) {
    return Ask({std::move(text), Buttons::YesNo, icon}) == Answer::Yes;
}

void ShowMessage(std::string text) {
    Ask({std::move(text)});
}

}  // namespace vorna
