/*
 * Finds widgets and menu entries by their visible text and operates them as a user would. Both the
 * text sought and the widget's own text pass through AsRead in FindControl, on which Click and
 * Fill rest. Menu functions read entries through CurrentEntries, so that they see an updated menu.
 */
#include "tests/support/gui/widgets.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

namespace vorna {
namespace {

// A doubled "&&" is a literal ampersand, so it is set aside before single ones are removed: "&Save
// && Close:" becomes "Save & Close".
QString AsRead(QString text) {
    text = text.replace("&&", "\1").remove('&').replace('\1', '&').trimmed();
    return text.endsWith(':') ? text.chopped(1) : text;
}

QList<QAction*> CurrentEntries(QWidget& widget) {
    // Menus often update their entries on this signal. A menu bar isn't a QMenu, so its actions
    // are read as they are.
    if (auto* menu = qobject_cast<QMenu*>(&widget)) emit menu->aboutToShow();
    return widget.actions();
}

}  // namespace

QWidget* FindControl(const QWidget& parent, const QString& text) {
    QWidget* found = nullptr;
    for (QWidget* widget : parent.findChildren<QWidget*>()) {
        QWidget* match = nullptr;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (AsRead(button->text()) == AsRead(text)) match = button;
        } else if (const auto* label = qobject_cast<QLabel*>(widget)) {
            // A label stands for its buddy, the field it names. A label without one gives null and
            // the search goes on.
            if (AsRead(label->text()) == AsRead(text)) match = label->buddy();
        }
        if (match && match->isVisible()) return match;
        // Remembers the first hidden match, returned only if no visible one turns up.
        if (!found) found = match;
    }
    return found;
}

void Click(const QWidget& parent, const QString& buttonText) {
    auto& button = Control<QAbstractButton>(parent, buttonText);
    // A click on a disabled button does nothing, so this check makes it show up as a failure.
    EXPECT_TRUE(button.isEnabled()) << buttonText.toStdString();
    button.click();
}

void Fill(const QWidget& parent, const QString& label, const QString& text) {
    QWidget* field = &Control<QWidget>(parent, label);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // Replacing the selection lets a validator refuse the text, which setText would bypass.
        line->selectAll();
        line->insert(text);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(field)) {
        lines->setPlainText(text);
    } else if (auto* number = qobject_cast<QSpinBox*>(field)) {
        // Text that isn't a number becomes 0, and the spin box limits the value to its range.
        number->setValue(text.toInt());
    } else {
        auto& choice = Control<QComboBox>(parent, label);
        choice.setCurrentText(text);
        // A combo box that can't be edited ignores a text it doesn't list; this check reveals
        // that.
        EXPECT_EQ(choice.currentText(), text);
    }
}

QAction* FindMenuItem(QWidget& menu, const QString& path) {
    for (QAction* action : CurrentEntries(menu)) {
        const QString text = AsRead(action->text().section('\t', 0, 0));
        if (text == path) return action;
        // For "View/Grid" the entry "View" doesn't equal the path but starts it, so the search
        // continues in its submenu for "Grid". The first submenu that fits decides, even if it
        // yields null.
        if (action->menu() && path.startsWith(text + '/')) {
            return FindMenuItem(*action->menu(), path.mid(text.size() + 1));
        }
    }
    return nullptr;
}

void PickMenuItem(QWidget& menu, const QString& path) {
    QAction* action = FindMenuItem(menu, path);
    // A failed assertion returns from this function, so a null action is never triggered; the
    // calling test carries on.
    ASSERT_TRUE(action && action->isEnabled()) << "Cannot pick " << path.toStdString();
    action->trigger();
}

QStringList MenuTexts(QWidget& menu) {
    QStringList texts;
    for (const QAction* action : CurrentEntries(menu)) {
        if (!action->isSeparator()) texts << AsRead(action->text());
    }
    return texts;
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    return QTest::qWaitFor(condition, milliseconds);
}

void SettleEvents() {
    QCoreApplication::processEvents();
    // processEvents can leave deferred deletions pending, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vorna
