/// Edits everything about a source: its function, AC amplitude and parasitics.
#pragma once

#include <QString>

#include "symbol/sources/source_dialog.h"

namespace vorna {

/// Works on copies, so that Cancel also undoes an OK of the points dialog.
std::optional<SourceResult> RunAdvancedSourceDialog(const std::string& instanceName,
                                                    SourceSpec spec, SourceVisibility visible,
                                                    const ProfileSettings& settings);

/// The label that both source dialogs give Rser.
QString SeriesResistanceLabel(const ProfileSettings& settings);

}  // namespace vorna
