/// Stands in for the user at message boxes, file dialogs, modal dialogs and pop-up menus. A test
/// queues what the user will do before it triggers the question. A question with nothing queued, or
/// something queued that is never asked for, fails the test; a box with only OK needs no script.
#pragma once

#include <deque>
#include <functional>

#include "platform/dialogs/prompter.h"

namespace vorna {

class ScriptedUser : public Prompter {
public:
    ~ScriptedUser() override;

    void WillAnswer(Answer answer) { answers_.push_back(answer); }
    /// No paths cancels the dialog.
    void WillChooseFiles(std::vector<std::filesystem::path> paths, int filterIndex = 0);
    /// The script gets the shown dialog. One that it leaves open is cancelled.
    void WillUseDialog(std::function<void(QDialog&)> script);
    /// Runs the script and presses OK.
    void WillAcceptDialog(std::function<void(QDialog&)> script = {});
    void WillUseMenu(std::function<void(QMenu&)> script);
    /// Picks an entry of a pop-up menu by its path, such as "View/Grid".
    void WillPick(const QString& path);

    /// Everything that was shown or asked, in order.
    std::vector<Message> messages;
    std::vector<FileRequest> fileRequests;

    std::vector<std::string> MessageTexts() const;

    Answer Ask(const Message& message) override;
    FileChoice ChooseFiles(const FileRequest& request) override;
    int RunDialog(QDialog& dialog) override;
    void RunMenu(QMenu& menu, const QPoint& screenPosition) override;

private:
    std::deque<Answer> answers_;
    std::deque<FileChoice> fileChoices_;
    std::deque<std::function<void(QDialog&)>> dialogScripts_;
    std::deque<std::function<void(QMenu&)>> menuScripts_;
    ScopedPrompter installed_{*this};
};

}  // namespace vorna
