/*
 * Puts the engine's questions into words. Four of the functions only build a Message, with its
 * text, buttons and default, and leave it to the caller to show it and act on the answer. The
 * preliminary model warning is different: it runs its own dialog here and blocks until that is
 * closed.
 */
#include "shell/run/engine_questions.h"

#include <QDialogButtonBox>

#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/qt_text.h"

namespace vorna {

// A warning from the engine replaces the standard sentence and is used word for word; only without
// one is the model named, in capitals. The advice about OK and Cancel follows in both cases.
Message MissingModelQuestion(const std::string& model, const std::string& warning) {
    const std::string reason =
        warning.empty() ? fmt::sprintf("Can't find definition of model \"%s\"", ToUpper(model))
                        : warning;
    return {.text = fmt::sprintf("%s\n\nSelect OK to continue the simulation with\nthe default "
                                 "model or Cancel to quit now.",
                                 reason),
            .buttons = Buttons::OkCancel,
            .cautiousByDefault = true};
}

// An empty analysis name reads as "non .tran", giving "a non .tran analysis". Unlike the other
// OK/Cancel questions, this one does not set `cautiousByDefault`.
Message TimeDomainQuestion(const std::string& model, const std::string& analysis) {
    return {fmt::sprintf("This simulation calls a time domain model, %s\n\nIt probably won't give "
                         "meaningful results in a\n%s analysis because switching won't be modeled.",
                         ToUpper(model), analysis.empty() ? "non .tran" : analysis),
            Buttons::OkCancel};
}

// Takes no arguments, since the text names no model or expression. The cautious default suits a
// question where going on may give wrong results.
Message DcTempQuestion() {
    return {.text =
                "This circuit uses \"temp\" in it's parameterized netlist.  .dc temp analyses\n"
                "do not re-evaluate these expressions at each temperature so the simulation may\n"
                "be in error.  \".dc temp\" is meant to be a fast solver while trading "
                "flexibility\n"
                "in this regard.  Use the \".step temp\" command syntax to reevaluate expressions\n"
                "at each data point.\n\n"
                "Select OK to continue the simulation with without reevaluating the expressions\n"
                "at each data point or Cancel to quit now.",
            .buttons = Buttons::OkCancel,
            .cautiousByDefault = true};
}

// The engine's reason opens the text, and the fixed title names the problem. The fields are given
// by position, so their order must follow that of Message.
Message TinyStepQuestion(const std::string& reason) {
    return {reason + "\n\nShall I try to continue?", Buttons::YesNo, MessageIcon::Question,
            "Time Step Too Small!"};
}

// Offers OK alone, because the warning does not put the run in question; the check box is the only
// answer that is returned.
bool RunPreliminaryWarningDialog(const std::string& model) {
    bool silenced = false;
    FormDialog dialog("Warning");
    dialog.ButtonBox()->setStandardButtons(QDialogButtonBox::Ok);
    Form form = dialog.Body();
    form.Note(
        ToQString(fmt::sprintf("This simulation calls a preliminary model, %s", ToUpper(model))));
    form.Note(
        "NOTE:  These models will run in simulation even if the products' ABSOLUTE MAX voltage, "
        "current, or power dissipations has been exceeded.");
    // The check box reports through `silenced`, which must outlive the dialog's run and is
    // therefore read only after it.
    form.Check("Don't show me this dialog box again", silenced);
    dialog.Run();
    return silenced;
}

}  // namespace vorna
