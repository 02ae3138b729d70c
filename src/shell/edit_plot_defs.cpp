/*
 * Makes sure that the plot definitions exist, then opens them as an ordinary document; a failure
 * to create them is shown here and nothing is opened.
 */
#include "shell/edit_plot_defs.h"

#include "base/file.h"
#include "platform/dialogs/messages.h"
#include "shell/app_context.h"
#include "waveform/data/expression/plot_defs.h"

namespace vorna {

bool EditPlotDefs(AppContext& context) {
    const std::filesystem::path path = context.Paths().PlotDefinitions();
    try {
        CreateMissingPlotDefs(path);
    } catch (const FileError& error) {
        ShowMessage(error.what());
        return false;
    }
    return context.OpenDocumentFile(path) != nullptr;
}

}  // namespace vorna
