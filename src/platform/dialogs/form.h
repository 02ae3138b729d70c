/// Dialogs described field by field. Each field shows a variable of the caller's and writes it back
/// when the dialog is accepted, so a dialog is a struct in and a struct out:
///
///     FormDialog dialog("Pin Properties");
///     Form form = dialog.Body();
///     form.Text("&Label:", pin.name);
///     form.Integer("Netlist &Order:", pin.order, 1, 999);
///     form.Group("Justification").Radios(pin.side, {"Left", "Right", "Top", "Bottom"});
///     if (dialog.Run()) ...
///
/// Every function returns its widget, for what a dialog needs beyond that.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

namespace vorna {

/// Ties one widget to its variable.
struct Field {
    QWidget* widget;
    std::function<void()> load;
    std::function<void()> store;
    /// Says what is wrong with the widget's contents; empty when nothing is.
    std::function<std::string()> check{};
};

/// The fields of one dialog or page.
class FieldSet {
public:
    /// Also loads the field.
    void Add(Field field);
    /// Shows the variables again, as after "Reset to Default Values".
    void Load() const;
    /// Reports the first enabled field with bad contents and gives it the focus.
    bool Check() const;
    void Store() const;

private:
    std::vector<Field> fields_;
};

/// A column of labelled rows to which fields are added. A light handle: pass it by value.
class Form {
public:
    /// Lays out `widget`, which has no layout yet.
    Form(QWidget& widget, FieldSet& fields);

    QLineEdit* Text(const QString& label, std::string& value);
    /// A number typed beyond the range is refused at OK with the range's message, as is a field
    /// left empty; the arrows keep within the range.
    QSpinBox* Integer(const QString& label, int& value, int minimum, int maximum);
    /// Takes scale suffixes ("10k"). A text that was not edited leaves the value exactly as it was.
    QLineEdit* Number(const QString& label, double& value);
    QCheckBox* Check(const QString& text, bool& value);

    /// A drop-down list. `Index` is an integer, or an enum that counts from 0 like the items.
    template <class Index>
    QComboBox* Choice(const QString& label, Index& value, const QStringList& items) {
        return AddChoice(label, AsIndex(value), items);
    }

    /// Radio buttons, whose ids in the group count from 0.
    template <class Index>
    QButtonGroup* Radios(Index& value, const QStringList& items,
                         Qt::Orientation orientation = Qt::Vertical) {
        return AddRadios(AsIndex(value), items, orientation);
    }

    /// A wrapping paragraph of plain text.
    QLabel* Note(const QString& text);
    /// A text that can be selected but not edited.
    QLabel* Value(const QString& label, const QString& text);
    QPushButton* Button(const QString& text, std::function<void()> clicked);

    /// Any other widget; over the whole width when the label is empty. The form takes it over.
    template <class Control>
    Control* Add(const QString& label, Control* widget) {
        AddRow(label, widget);
        return widget;
    }

    /// A framed group within this form.
    Form Group(const QString& title);
    /// Forms side by side within this one.
    std::vector<Form> Columns(int count);

    /// The widget that holds the rows, to enable or hide them together.
    QWidget* Widget() const;
    FieldSet& Fields() const { return *fields_; }

private:
    struct IndexVariable {
        std::function<int()> get;
        std::function<void(int)> set;
    };

    template <class Index>
    static IndexVariable AsIndex(Index& value) {
        return {[&value] { return static_cast<int>(value); },
                [&value](int index) { value = static_cast<Index>(index); }};
    }

    void AddRow(const QString& label, QWidget* widget);
    QComboBox* AddChoice(const QString& label, IndexVariable value, const QStringList& items);
    QButtonGroup* AddRadios(IndexVariable value, const QStringList& items,
                            Qt::Orientation orientation);

    QFormLayout* layout_;
    FieldSet* fields_;
};

/// The label of a field that a form holds; null for a field without one.
QLabel* LabelOf(QWidget& field);
/// Enables or disables a field of a form together with its label.
void EnableRow(QWidget& field, bool enabled);

/// A dialog with OK and Cancel under a form, or under tabs of forms, or both.
class FormDialog : public QDialog {
public:
    explicit FormDialog(const QString& title, QWidget* parent = nullptr);

    /// A new form below whatever the dialog already holds.
    Form Body();
    /// A new tab.
    Form Page(const QString& title, const QIcon& icon = {});
    /// Null before the first Page().
    QTabWidget* Tabs() const { return tabs_; }

    /// A further button in the row of OK and Cancel.
    QPushButton* AddButton(const QString& text, std::function<void()> clicked);
    QDialogButtonBox* ButtonBox() const { return buttons_; }
    FieldSet& Fields() { return fields_; }

    /// Puts a field after the buttons in the tab order, though it stands above them.
    void TabAfterButtons(QWidget* field) { tabbedLast_.push_back(field); }

    /// Asked at OK after the fields were stored; false keeps the dialog open.
    void AcceptWhen(std::function<bool()> condition) { acceptWhen_ = std::move(condition); }

    /// Runs modally; true after OK.
    bool Run();

    void accept() override;

private:
    void AddAboveButtons(QWidget* widget);

    FieldSet fields_;
    QVBoxLayout* layout_;
    QDialogButtonBox* buttons_;
    QTabWidget* tabs_ = nullptr;
    std::vector<QWidget*> tabbedLast_;
    std::function<bool()> acceptWhen_;
};

}  // namespace vorna
