/// Message boxes. Texts are always shown as plain text. These functions may be called from any
/// thread: the box appears on the GUI thread while the caller waits. Without an application object
/// the text goes to stderr and the answer is the most cautious one.
#pragma once

#include <fmt/printf.h>

#include <string>
#include <string_view>

namespace vorna {

inline constexpr char kApplicationTitle[] = "Wendril";

/// Retry and Ignore answer Ok, and Abort answers Cancel.
enum class Buttons { Ok, OkCancel, RetryCancel, AbortRetryIgnore, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class MessageIcon { Information, Question, Warning, Error };

struct Message {
    std::string text;
    Buttons buttons = Buttons::Ok;
    MessageIcon icon = MessageIcon::Warning;
    std::string title = kApplicationTitle;
    bool cautiousByDefault = false;  ///< Enter gives the CautiousAnswer.
    bool staysOnTop = false;         ///< Above every other window, for a box that has no owner.
};

Answer Ask(const Message& message);

/// What closing the box without choosing means: Cancel, else No, else OK.
Answer CautiousAnswer(Buttons buttons);

/// Asks with Yes and No.
bool Confirm(std::string text, MessageIcon icon = MessageIcon::Question);

/// A box with an OK button. A text without arguments is shown as it stands.
void ShowMessage(std::string text);

template <class First, class... Rest>
void ShowMessage(const char* format, const First& first, const Rest&... rest) {
    ShowMessage(fmt::sprintf(format, first, rest...));
}

}  // namespace vorna
