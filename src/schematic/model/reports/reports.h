/// The bill of materials and the efficiency report of a sheet: lines of tab-separated columns, each
/// ending in CR LF.
#pragma once

#include <string>
#include <vector>

#include "schematic/model/records/sheet.h"

namespace vorna {

struct ProfileSettings;

using ReportLines = std::vector<std::string>;

/// Empty when the sheet has no ordinary parts.
ReportLines BuildBillOfMaterials(const Sheet& sheet, const ProfileSettings& settings);

/// Copies a run's power figures into the components. False when the table lacks one whose pins are
/// not shorted; the efficiency report is then not to be offered.
bool AnnotateInstancesFromRun(Sheet& sheet, const PowerTable& table);

/// Of an annotated sheet. Empty when no time was measured or no power flowed.
ReportLines BuildEfficiencyReport(const Sheet& sheet, const ProfileSettings& settings);

}  // namespace vorna
