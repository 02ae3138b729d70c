/// Finds controls and menu entries by what the user reads. Texts are given without their mnemonic
/// '&' and without a label's closing colon.
#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <ostream>
#include <stdexcept>

class QAction;

/// Lets GoogleTest print Qt's strings.
inline void PrintTo(const QString& text, std::ostream* stream) {
    *stream << '"' << text.toStdString() << '"';
}

namespace vorna {

/// The button with that text, or the field of the label with that text. Of several, a visible one.
QWidget* FindControl(const QWidget& parent, const QString& text);

/// Throws, and so fails the test, when there is no such control of that class.
template <class Widget>
Widget& Control(const QWidget& parent, const QString& text) {
    auto* widget = dynamic_cast<Widget*>(FindControl(parent, text));
    if (!widget) throw std::runtime_error("No such control: " + text.toStdString());
    return *widget;
}

void Click(const QWidget& parent, const QString& buttonText);

/// Types into a line edit, text box or spin box, or chooses in a combo box.
void Fill(const QWidget& parent, const QString& label, const QString& text);

/// The entry of a menu or menu bar at a path such as "File/Save As...", or null. The menus on the
/// way are brought up to date, as opening them does.
QAction* FindMenuItem(QWidget& menu, const QString& path);

/// Fails the test when the entry is missing or disabled.
void PickMenuItem(QWidget& menu, const QString& path);

/// The entries of a menu or menu bar, each with its "\tshortcut"; no separators.
QStringList MenuTexts(QWidget& menu);

/// Runs the event loop until the condition holds; false if it doesn't in time.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 20000);

/// Delivers pending events and deletes what was to be deleted later.
void SettleEvents();

}  // namespace vorna
