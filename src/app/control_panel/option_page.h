/// The base of the control panel's pages. A page edits working copies of its settings, which it can
/// reset to their defaults and which reach the settings only at OK.
#pragma once

#include <QWidget>
#include <initializer_list>
#include <memory>

#include "platform/dialogs/form.h"
#include "shell/app_context.h"

namespace vorna {

/// A labelled member of one group of the settings.
template <class Group, class Value>
struct OptionRow {
    const char* label;
    Value Group::*member;
};

class OptionPage : public QWidget {
public:
    /// Whether the settings whose labels end in "[*]", or none at all, outlast the program.
    enum class Remembered { Starred, None };

    /// Whether the user has had the page on the screen. One that was never shown changes nothing.
    bool WasShown() const { return wasShown_; }

    /// Reports the first control with bad contents.
    bool Check() const { return fields_.Check(); }

    /// Takes the controls' values into the settings.
    virtual void Apply();

    virtual void ResetToDefaults();

protected:
    OptionPage(AppContext& context, Remembered remembered);

    AppContext& Context() const { return context_; }
    ProfileSettings& Settings() const { return context_.Settings(); }
    Form Body() const { return body_; }

    /// The working copy of a setting, for a control to edit.
    template <class Value>
    Value& Option(Value& setting, Value resetValue) {
        const auto working = std::make_shared<Value>(setting);
        options_.push_back({.reset = [working, resetValue] { *working = resetValue; },
                            .apply = [working, &setting] { setting = *working; }});
        return *working;
    }

    /// The same for a setting that resets to its factory value.
    template <class Group, class Value>
    Value& Option(Group& group, Value Group::*member) {
        return Option(group.*member, Group().*member);
    }

    template <class Group>
    void AddFlags(Form form, Group& group, std::initializer_list<OptionRow<Group, bool>> rows) {
        for (const auto& row : rows) form.Check(row.label, Option(group, row.member));
    }

    template <class Group>
    void AddNumbers(Form form, Group& group, std::initializer_list<OptionRow<Group, double>> rows) {
        for (const auto& row : rows) form.Number(row.label, Option(group, row.member));
    }

    /// Unlike a spin box, which swallows a digit too many, this refuses a wrong number at OK.
    static void AddInteger(Form form, const char* label, int& value, int minimum, int maximum);

    struct Action {
        const char* text;
        std::function<void()> run;
    };

    /// A row of buttons.
    static void AddButtons(Form form, std::initializer_list<Action> actions);

    void showEvent(QShowEvent* event) override;

private:
    struct WorkingCopy {
        std::function<void()> reset;
        std::function<void()> apply;
    };

    AppContext& context_;
    FieldSet fields_;
    Form body_;
    std::vector<WorkingCopy> options_;
    bool wasShown_ = false;
};

}  // namespace vorna
