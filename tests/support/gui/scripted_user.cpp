/*
 * Answers the program's prompts from four queues, one each for questions, file choices, dialogs
 * and pop-up menus. The Will methods append to a queue, and the Prompter overrides take from its
 * front, so steps of one kind must be queued in the order they will be needed. Everything runs
 * synchronously within the call that prompts.
 */
#include "tests/support/gui/scripted_user.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>

#include "tests/support/gui/widgets.h"

namespace vorna {
namespace {

// An empty queue records a failure without stopping the test, and the caller goes on with a
// fallback. The step leaves the queue before it is run, so a script can itself open a dialog that
// takes the next one.
template <class Step>
std::optional<Step> TakeNext(std::deque<Step>& steps, const std::string& question) {
    if (steps.empty()) {
        ADD_FAILURE() << "The user was not expecting: " << question;
        return std::nullopt;
    }
    Step step = std::move(steps.front());
    steps.pop_front();
    return step;
}

}  // namespace

// Steps left over mean that an expected prompt never came, so each queue has to be empty by now.
ScriptedUser::~ScriptedUser() {
    EXPECT_TRUE(answers_.empty()) << "A question was never asked";
    EXPECT_TRUE(fileChoices_.empty()) << "A file dialog never opened";
    EXPECT_TRUE(dialogScripts_.empty()) << "A dialog never opened";
    EXPECT_TRUE(menuScripts_.empty()) << "A pop-up menu never opened";
}

void ScriptedUser::WillChooseFiles(std::vector<std::filesystem::path> paths, int filterIndex) {
    fileChoices_.push_back({std::move(paths), filterIndex});
}

void ScriptedUser::WillUseDialog(std::function<void(QDialog&)> script) {
    dialogScripts_.push_back(std::move(script));
}

void ScriptedUser::WillAcceptDialog(std::function<void(QDialog&)> script) {
    WillUseDialog([script = std::move(script)](QDialog& dialog) {
        // With no script given the function is empty, and calling it would throw; the dialog is
        // then just accepted.
        if (script) script(dialog);
        dialog.accept();
    });
}

void ScriptedUser::WillUseMenu(std::function<void(QMenu&)> script) {
    menuScripts_.push_back(std::move(script));
}

void ScriptedUser::WillPick(const QString& path) {
    WillUseMenu([path](QMenu& menu) { PickMenuItem(menu, path); });
}

std::vector<std::string> ScriptedUser::MessageTexts() const {
    std::vector<std::string> texts;
    for (const Message& message : messages) texts.push_back(message.text);
    return texts;
}

Answer ScriptedUser::Ask(const Message& message) {
    messages.push_back(message);
    if (message.buttons == Buttons::Ok) return Answer::Ok;
    // The message is already recorded here, and an OK box has returned without using up an answer.
    // If none is queued, the cautious answer lets the code under test carry on.
    return TakeNext(answers_, message.text).value_or(CautiousAnswer(message.buttons));
}

FileChoice ScriptedUser::ChooseFiles(const FileRequest& request) {
    fileRequests.push_back(request);
    return TakeNext(fileChoices_, "the file dialog " + request.title).value_or(FileChoice{});
}

int ScriptedUser::RunDialog(QDialog& dialog) {
    const auto script = TakeNext(dialogScripts_, dialog.windowTitle().toStdString());
    // The dialog must be visible before the script runs, as visibility afterwards tells whether it
    // was closed. One that is still open, perhaps because it refused to accept, is rejected; one
    // that closed keeps its result.
    dialog.show();
    if (script) (*script)(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

void ScriptedUser::RunMenu(QMenu& menu, const QPoint&) {
    // Handlers of this signal can fill or update the menu, so it goes out before the script looks
    // for entries.
    emit menu.aboutToShow();
    if (const auto script = TakeNext(menuScripts_, "a pop-up menu")) (*script)(menu);
}

}  // namespace vorna
