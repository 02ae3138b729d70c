/// What a demo circuit says of itself: the header texts of its file, the output voltage and load
/// current that they give, and the electronic load that its experiments set.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/files/demo_header.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// The header in a line of a schematic file: the text after "#" of a TEXT item that begins with
/// "#" or "!#"; nothing for any other line.
std::optional<std::string_view> HeaderTextOfLine(std::string_view line);

/// Every header text of the file, a later one replacing the fields of an earlier one. Nothing when
/// the file cannot be read.
std::optional<DemoHeader> ReadDemoHeader(const std::filesystem::path& path);

struct DemoRating {
    double outputVoltage = 0;  ///< V
    double loadCurrent = 0;    ///< A; 0 when the header gives none
};

/// From an output field of the form "3.3V" or "3.3V@2A".
DemoRating RatingOfHeader(const DemoHeader& header);

/// The first instance whose name begins with "Iload", in any case.
SymbolInstance* FindLoadInstance(Sheet& sheet);

/// A direct current as the load's value: "500mA", "2A".
std::string DcLoadValue(double current);
/// The load step of the step response: from a tenth to nine tenths of the current and back.
std::string StepLoadValue(double current);
bool IsStepLoadValue(std::string_view value);

}  // namespace vorna
