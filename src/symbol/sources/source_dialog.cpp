/*
 * Asks for the DC value and, for a voltage source, the series resistance, and turns the answer
 * into attribute texts. Sources with more to them go straight to the advanced dialog, which can
 * also be reached by a button; its result then replaces that of the simple form.
 */
#include "symbol/sources/source_dialog.h"

#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "symbol/sources/advanced_source_dialog.h"

namespace vorna {
namespace {

bool FitsSimpleDialog(const SourceSpec& spec) {
    return spec.kind == SourceFunctionKind::None && spec.acAmplitude.empty() &&
           spec.acPhase.empty() && spec.parallelCapacitance.empty() && !spec.isLoad;
}

}  // namespace

std::optional<SourceResult> RunSourceDialog(const SourceRequest& request,
                                            const ProfileSettings& settings) {
    SourceSpec spec = ParseSourceSpec(request.text, request.isVoltage);
    // Reads spec at the time of the call, so the button passes on what the form has stored by
    // then.
    const auto runAdvanced = [&] {
        return RunAdvancedSourceDialog(request.instanceName, spec, request.visible, settings);
    };
    if (!FitsSimpleDialog(spec)) return runAdvanced();

    FormDialog dialog((spec.isVoltage ? "Voltage Source - " : "Current Source - ") +
                      ToQString(request.instanceName));
    Form form = dialog.Body();
    form.Text(spec.isVoltage ? "DC value[V]:" : "DC value[A]:", spec.dcValue)->selectAll();
    if (spec.isVoltage) form.Text(SeriesResistanceLabel(settings), spec.seriesResistance);

    std::optional<SourceResult> advanced;
    dialog.AddButton("Advanced", [&] {
        // Typed text must be in spec before the advanced dialog copies it.
        dialog.Fields().Store();
        advanced = runAdvanced();
        // After Cancel there, this dialog stays open.
        if (advanced) dialog.accept();
    });
    if (!dialog.Run()) return std::nullopt;
    return advanced.value_or(SourceResult{ComposeSourceValue(spec), request.visible});
}

}  // namespace vorna
