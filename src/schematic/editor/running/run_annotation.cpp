/*
 * Ends the schematic modes, then annotates the sheet's instances from the run's power table, or an
 * empty one, and tells the view whether the efficiency panel was filled.
 */
#include "schematic/editor/running/run_annotation.h"

#include "engine/api/run_request.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/reports/reports.h"
#include "shell/app_context.h"

namespace vorna {

void AnnotateSheetFromRun(CDrxView& view, const RunResult& result) {
    ResetAllSchematicModes(view.App());
    const bool filled =
        AnnotateInstancesFromRun(view.Doc().GetSheet(), result.powerTable.value_or(PowerTable{}));
    view.SetEfficiencyPanelFilled(filled);
}

}  // namespace vorna
