/// A text box for directives, which mostly are one line: Enter presses the dialog's OK, while
/// Ctrl+M, or Enter with Shift or Ctrl, starts a new line.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace vorna {

class MultiLineEdit : public QPlainTextEdit {
public:
    explicit MultiLineEdit(int visibleLines);

    /// Lines are separated by CR LF.
    std::string Text() const;
    /// Puts the caret at the end. Does nothing when the box holds that text already.
    void SetText(std::string_view text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int visibleLines_;
};

}  // namespace vorna
