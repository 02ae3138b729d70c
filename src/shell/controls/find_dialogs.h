/// The small dialogs that ask for a text to find or a line to go to.
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

namespace vorna {

/// What both find dialogs share: a text, and "Find Next", which is enabled once there is one.
class FindDialogBase : public QDialog {
public:
    QString Text() const;

    /// Also selects the text, so that typing replaces it.
    void SetText(const QString& text);

protected:
    explicit FindDialogBase(QWidget* parent);

    virtual void FindNext() = 0;

private:
    QLineEdit* text_;
};

/// The main frame's find dialog, which stays open while the user steps through the matches.
class FrameFindDialog : public FindDialogBase {
    Q_OBJECT

public:
    explicit FrameFindDialog(QWidget* parent = nullptr) : FindDialogBase(parent) {}

signals:
    void FindRequested(const QString& text);

private:
    void FindNext() override { emit FindRequested(Text()); }
};

/// What the caller of `FindTextDialog` keeps between uses.
struct FindTextState {
    QString text;
    QRect geometry;
};

/// The modal find dialog of read-only text windows. Ctrl+F acts as "Find Next".
class FindTextDialog : public FindDialogBase {
public:
    /// Changes `state` only when the dialog is accepted.
    explicit FindTextDialog(FindTextState& state, QWidget* parent = nullptr);

private:
    void FindNext() override;
    void keyPressEvent(QKeyEvent* event) override;

    FindTextState& state_;
};

/// Asks for a line number; nothing after Cancel.
std::optional<int> RunGoToLineDialog(QWidget* parent, int line = 1);

}  // namespace vorna
