/*
 * Runs the modal dialogs for axis limits, each working on its own copy of the limits, which the
 * LimitGroup controls edit in place. A local `follow` brings the enabled state and captions in
 * line with the current choices; it runs once before the dialog is shown and again after changes.
 * On OK the AcceptWhen callback checks the limits, in some dialogs after clamping them to the
 * data, and returning false keeps the dialog open. Because the callbacks capture locals by
 * reference, they are valid only while their Run function is active.
 */
#include "waveform/viewer/dialogs/axis_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/number_parse.h"
#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "waveform/viewer/dialogs/limit_group.h"

namespace vorna {
namespace {

using enum LimitOrientation;

/// Shows the first message that there is, and says whether there was none.
bool Passes(std::initializer_list<std::function<std::optional<std::string>()>> checks) {
    // The checks are called one at a time and stop at the first message, so the user sees one box
    // per attempt and the order of the list decides which fault is named.
    for (const auto& check : checks) {
        if (const auto message = check()) {
            ShowMessage(*message);
            return false;
        }
    }
    return true;
}

// The group keeps working on the caller's `limits`, which must therefore live as long as the
// dialog.
LimitGroup* AddGroup(Form form, const QString& title, LimitOrientation orientation,
                     ScaleControl scale, AxisLimitTexts& limits, const LimitFieldLook& look) {
    return form.Add(
        "", new LimitGroup(title, orientation, scale, limits, look.notation, look.useOmega));
}

/// A second click on a radio button soon after the first acts as OK; the first click after the
/// dialog opens never does.
class RadioDoubleClick {
public:
    explicit RadioDoubleClick(QDialog& dialog) : dialog_(dialog) {}

    void Clicked() {
        // The clock is invalid until the first click has started it. With an interval of 400 ms,
        // clicks at 0, 500 and 800 ms accept on the third, 300 ms after the second. Which button
        // was clicked plays no part.
        const bool isDouble =
            clock_.isValid() && clock_.elapsed() < QApplication::doubleClickInterval();
        // Restarted before accepting, so that if the dialog stays open the next click is measured
        // from this one.
        clock_.start();
        if (isDouble) dialog_.accept();
    }

private:
    QDialog& dialog_;
    QElapsedTimer clock_;
};

}  // namespace

// `limits` is a copy that the group edits in place; after Cancel it is dropped and the caller's
// own limits are unchanged.
std::optional<AxisLimitTexts> RunVerticalAxisDialog(AxisLimitTexts limits,
                                                    const LimitFieldLook& look) {
    FormDialog dialog("Vertical Axis");
    AddGroup(dialog.Body(), "Axis Limits", Vertical, ScaleControl::LogBox, limits, look);
    dialog.AcceptWhen([&] { return Passes({[&] { return CheckVerticalLimits(limits); }}); });
    return dialog.Run() ? std::optional(limits) : std::nullopt;
}

std::optional<HorizontalAxisAnswer> RunHorizontalAxisDialog(HorizontalAxisRequest request,
                                                            const LimitFieldLook& look) {
    HorizontalAxisAnswer answer{request.limits, request.quantity};
    AxisLimitTexts& limits = answer.limits;
    // Taken once from the limits as they were on opening, so later edits are compared with the
    // original direction. Only direction 1 permits a logarithmic scale here.
    const int direction = LimitDirection(limits.low, limits.high);
    const std::string initialQuantity(TrimBlanks(request.quantity));
    if (!answer.quantity.empty() && (ToUpper(answer.quantity.substr(0, 1)) == "I" ||
                                     ToUpper(answer.quantity.substr(0, 1)) == "V")) {
        // Only a leading i or v is raised: "v(out)" becomes "V(out)", while "time" stays as it is.
        answer.quantity[0] = ToUpper(answer.quantity.substr(0, 1))[0];
    }
    // The field shows the quantity after a blank, so every later comparison trims first.
    answer.quantity.insert(0, " ");

    FormDialog dialog("Horizontal Axis");
    Form form = dialog.Body();
    QLineEdit* quantity = form.Text("Quantity Plotted:", answer.quantity);
    quantity->setEnabled(request.quantityEditable && !request.isComplex);
    LimitGroup* group =
        AddGroup(form, "Axis Limits", Horizontal, ScaleControl::LogBox, limits, look);
    group->SetTickCaption("tick:");

    const auto limitsEnabled = [&] {
        // The limits belong to the quantity shown on opening. Once the field names another one
        // they are disabled, and typing the old name again, in any case, enables them.
        return EqualsNoCase(TrimBlanks(ToLatin1(quantity->text())), initialQuantity);
    };
    const auto follow = [&] {
        const bool enabled = limitsEnabled();
        if (direction != 1 && limits.mode == AxisMode::Logarithmic) limits.mode = AxisMode::Linear;
        group->SetRangeEnabled(enabled);
        group->SetScaleEnabled(enabled && direction == 1 &&
                               request.representation != Representation::Nyquist);
    };
    group->onChanged = follow;
    // textEdited reports typing only, so the setText() in the accept callback does not come back
    // here.
    QObject::connect(quantity, &QLineEdit::textEdited, &dialog, follow);
    follow();

    dialog.AcceptWhen([&] {
        // The checks below read `limits`, so the group is exchanged with it first.
        group->Exchange();
        const std::string typed(TrimBlanks(answer.quantity));
        // The data range describes the abscissa. With first variable "time", typing "V(a)" skips
        // the check and the clamping, while "TIME" or an empty field does not. Complex data never
        // counts as another quantity.
        const bool otherQuantity = !request.isComplex && !typed.empty() &&
                                   !EqualsNoCase(typed, TrimBlanks(request.firstVariable));
        if (direction != 0 && !otherQuantity) {
            // The check has to come before the clamping, which changes the very limits it looks
            // at.
            if (!Passes({[&] { return CheckLimitsMeetData(limits, request.data, direction); }})) {
                return false;
            }
            ClampLimitsToData(limits, request.data, direction,
                              request.representation == Representation::Nyquist);
            // Puts the clamped limits into the fields, so if a later check refuses, the user sees
            // the values that were tested.
            group->Show();
        }
        // Both ends must be above zero and run in direction 1: 0 to 10 is refused because of its
        // low end. Negating the whole condition also refuses values that parse to NaN.
        if (limits.mode == AxisMode::Logarithmic &&
            !(ParseValueCaseSensitive(limits.low) > 0 && ParseValueCaseSensitive(limits.high) > 0 &&
              LimitDirection(limits.low, limits.high) == 1)) {
            ShowMessage("Bad range entered for logarithmic plot.");
            return false;
        }
        if (!Passes({[&] {
                return CheckHorizontalDirection(limits, direction, DirectionWording::Entered);
            }})) {
            return false;
        }
        answer.quantity = typed;
        quantity->setText(ToQString(typed));
        // An empty quantity is accepted without being compiled.
        if (typed.empty()) return true;
        const ExpressionVerdict verdict = CheckTypedExpression(typed, request.checker);
        // A fault in the user's functions closes the dialog with an empty quantity; a refused
        // expression keeps it open.
        if (verdict == ExpressionVerdict::PlotDefsFault) answer.quantity.clear();
        return verdict != ExpressionVerdict::Refused;
    });
    if (!dialog.Run()) return std::nullopt;
    return answer;
}

std::optional<ManualLimits> RunPlotLimitsDialog(PlotLimitsRequest request,
                                                const LimitFieldLook& look) {
    // A reference into the by-value request, so the groups edit the copy that is returned at the
    // end.
    ManualLimits& limits = request.limits;
    // The presence of right limits alone selects the layout; `right` below stays null without
    // them.
    const bool twoAxes = limits.right.has_value();
    const int direction = LimitDirection(limits.horizontal.low, limits.horizontal.high);

    FormDialog dialog("Plot Limits");
    Form form = dialog.Body();
    const ScaleControl leftScale =
        twoAxes && request.isComplex ? ScaleControl::ModeList : ScaleControl::LogBox;
    LimitGroup* left = AddGroup(form, twoAxes ? "Left Vertical Axis" : "Vertical Axis", Vertical,
                                leftScale, limits.left, look);
    LimitGroup* right = nullptr;
    if (twoAxes) {
        right = AddGroup(form, "Right Vertical Axis", Vertical, ScaleControl::LogBox, *limits.right,
                         look);
    }
    LimitGroup* across = AddGroup(form, "Horizontal Axis", Horizontal, ScaleControl::LogBox,
                                  limits.horizontal, look);

    const auto follow = [&] {
        // With one vertical axis only the scale controls depend on the data. Returning here also
        // keeps the null `right` from being used.
        if (!twoAxes) {
            left->SetScaleEnabled(!request.isComplex);
            across->SetScaleEnabled(!request.isComplex);
            return;
        }
        if (direction != 1 && limits.horizontal.mode == AxisMode::Logarithmic) {
            limits.horizontal.mode = AxisMode::Linear;
            // The mode was changed behind the group's back, so its controls have to be refreshed.
            across->Show();
        }
        across->SetScaleEnabled(direction == 1);
        // An axis whose curves are not drawn has its whole group disabled, and the accept callback
        // skips its check.
        left->setEnabled(request.leftShown);
        right->setEnabled(request.rightShown);
        right->SetScaleEnabled(!request.isComplex);
    };
    for (LimitGroup* group : {left, right, across}) {
        if (group) group->onChanged = follow;
    }
    follow();

    dialog.AcceptWhen([&] {
        for (LimitGroup* group : {left, right, across}) {
            if (group) group->Exchange();
        }
        // With a single vertical axis these checks come before the clamping, so they judge the
        // horizontal limits as typed.
        if (!twoAxes) {
            const bool good = Passes({
                [&] { return CheckVerticalLimits(limits.left, RangeWording::Vertical); },
                [&] { return CheckHorizontalLogLimits(limits.horizontal); },
            });
            if (!good) return false;
        }
        ClampLimitsToData(limits.horizontal, request.data, direction, false);
        across->Show();
        // The direction is tested for both layouts, after clamping. The other two checks give
        // nothing unless there are two axes and the one concerned is shown.
        return Passes({
            [&] {
                return CheckHorizontalDirection(limits.horizontal, direction,
                                                DirectionWording::Horizontal);
            },
            [&] {
                return twoAxes && request.leftShown ? CheckVerticalLimits(limits.left)
                                                    : std::nullopt;
            },
            [&] {
                return twoAxes && request.rightShown
                           ? CheckRightAxisRange(*limits.right, DirectionWording::Horizontal)
                           : std::nullopt;
            },
        });
    });
    if (!dialog.Run()) return std::nullopt;
    return limits;
}

std::optional<LeftAxisAnswer> RunLeftAxisDialog(LeftAxisRequest request,
                                                const LimitFieldLook& look) {
    LeftAxisAnswer answer{request.limits, request.representation};
    AxisLimitTexts& limits = answer.limits;
    // The limits on opening belong to this representation, so it decides later whether they may be
    // edited and need checking.
    const Representation atStart = request.representation;

    FormDialog dialog("Left Vertical Axis -- Magnitude");
    Form form = dialog.Body();
    RadioDoubleClick doubleClick(dialog);
    LimitGroup* group = AddGroup(form, "Range", Vertical, ScaleControl::ModeRadios, limits, look);
    auto* representation = form.Add("Representation:", new QComboBox);
    // The order must match the values of Representation, because the row number is cast to it and
    // back.
    representation->addItems({"Bode", "Nyquist", "Cartesian"});
    representation->setCurrentIndex(static_cast<int>(answer.representation));
    // The caption is left empty because follow() words it to suit the representation.
    QPushButton* dontPlot = dialog.AddButton("", [&] {
        answer.dontPlot = true;
        dialog.accept();
    });

    const auto follow = [&] {
        if (answer.dontPlot && answer.representation == Representation::Nyquist) {
            // A Nyquist plot cannot drop its magnitude, so hiding falls back to Bode.
            answer.representation = Representation::Bode;
        }
        representation->setCurrentIndex(static_cast<int>(answer.representation));
        const bool isBode = answer.representation == Representation::Bode;
        // Only Bode offers other scales; the remaining representations are forced to linear and
        // the controls redrawn.
        if (!isBode && limits.mode != AxisMode::Linear) {
            limits.mode = AxisMode::Linear;
            group->Show();
        }
        representation->setEnabled(!answer.dontPlot);
        dontPlot->setEnabled(answer.representation != Representation::Nyquist && request.canHide);
        // After a switch the old range has no meaning for the new representation, so its fields
        // are closed until the user switches back.
        group->SetRangeEnabled(!answer.dontPlot && answer.representation == atStart);
        group->SetScaleEnabled(!answer.dontPlot && isBode);
        dontPlot->setText(answer.representation == Representation::Cartesian
                              ? "Don't plot the real component."
                              : "Don't plot the magnitude.");
    };
    group->onChanged = follow;
    group->onScaleClicked = [&] { doubleClick.Clicked(); };
    QObject::connect(representation, &QComboBox::currentIndexChanged, &dialog, [&](int index) {
        // follow() sets the combo itself, which raises this signal again. By then the answer
        // already holds the same value, so the call ends here and does not recurse.
        if (index < 0 || static_cast<Representation>(index) == answer.representation) return;
        answer.representation = static_cast<Representation>(index);
        follow();
    });
    follow();

    dialog.AcceptWhen([&] {
        group->Exchange();
        // With another representation the range fields were disabled, so there is nothing typed to
        // check.
        if (answer.representation != atStart) return true;
        const bool linearBode =
            limits.mode == AxisMode::Linear && answer.representation == Representation::Bode;
        return Passes({[&] {
            // A linear Bode magnitude has a check of its own; other modes and representations use
            // the general one.
            return linearBode ? CheckMagnitudeLimits(limits) : CheckVerticalLimits(limits);
        }});
    });
    if (!dialog.Run()) return std::nullopt;
    return answer;
}

std::optional<RightAxisAnswer> RunRightAxisDialog(RightAxisRequest request,
                                                  const LimitFieldLook& look) {
    RightAxisAnswer answer{request.limits, request.groupDelay};
    AxisLimitTexts& limits = answer.limits;
    // Phase and group delay have different ranges, so the fields are open only while the quantity
    // is the one the limits came with.
    const bool atStart = request.groupDelay;

    FormDialog dialog("Right Vertical Axis");
    Form form = dialog.Body();
    RadioDoubleClick doubleClick(dialog);
    LimitGroup* group = AddGroup(form, "Range", Vertical, ScaleControl::None, limits, look);
    Form quantities = form.Group("Representation");
    auto* radios = new QButtonGroup(&dialog);
    auto* phase = quantities.Add("", new QRadioButton("Phase"));
    auto* delay = quantities.Add("", new QRadioButton("Group Delay"));
    radios->addButton(phase, 0);
    // The id 1 is what the click handler reads as group delay.
    radios->addButton(delay, 1);
    QPushButton* dontPlot = dialog.AddButton("", [&] {
        answer.dontPlot = true;
        dialog.accept();
    });
    dontPlot->setEnabled(request.canHide);

    const auto follow = [&] {
        (answer.groupDelay ? delay : phase)->setChecked(true);
        group->SetRangeEnabled(!answer.dontPlot && answer.groupDelay == atStart);
        quantities.Widget()->setEnabled(!answer.dontPlot);
        // A Cartesian pane has only the imaginary part on this axis, so the choice between phase
        // and delay is hidden.
        quantities.Widget()->setVisible(!request.imaginary);
        dontPlot->setText(request.imaginary   ? "Don't plot imaginary component."
                          : answer.groupDelay ? "Don't plot group delay."
                                              : "Don't plot phase.");
    };
    group->onChanged = follow;
    // idClicked comes from the user's clicks and not from setChecked(), so follow() can set the
    // radio buttons without triggering this handler.
    QObject::connect(radios, &QButtonGroup::idClicked, &dialog, [&](int id) {
        answer.groupDelay = id == 1;
        follow();
        // Comes last because it may accept the dialog, and the answer must hold the new choice by
        // then.
        doubleClick.Clicked();
    });
    follow();

    dialog.AcceptWhen([&] {
        group->Exchange();
        // The range is checked whichever quantity is chosen.
        return Passes({[&] { return CheckRightAxisRange(limits, DirectionWording::Entered); }});
    });
    if (!dialog.Run()) return std::nullopt;
    return answer;
}

}  // namespace vorna
