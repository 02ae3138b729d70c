/// What the SPICE and the PCB netlister share in descending from a sheet to its blocks. Errors
/// throw `NetlistAbandoned`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// Puts the status line back as it was found.
class StatusTextKeeper {
public:
    explicit StatusTextKeeper(ModelHost& host);
    StatusTextKeeper(const StatusTextKeeper&) = delete;
    StatusTextKeeper& operator=(const StatusTextKeeper&) = delete;
    ~StatusTextKeeper();

private:
    ModelHost& host_;
    std::string text_;
};

/// Refuses a sheet with a missing symbol, or with pin numbers too high to be meant.
void CheckSheetSymbols(const Sheet& sheet);

/// Makes the symbol's pins the sheet's ports, and normalises the sheet.
void BindPorts(Sheet& sheet, const SymbolDef& symbol, const ModelContext& context);

/// A copy of the open document of that file as it stands, else the file's sheet; either with its
/// ports bound.
Sheet LoadBlockSheet(const std::filesystem::path& file, const SymbolDef& symbol,
                     const ModelContext& context);

struct PortProblem {
    std::string text;
    bool isError = false;
};

/// The pins of the symbol, buses aside, that name no net of the block's sheet.
std::vector<PortProblem> CheckBlockPorts(const Sheet& sheet, const SymbolDef& symbol);

/// The conductors of a bus name; for any other name, just that.
std::vector<std::string> ConductorsOf(std::string_view name);
/// The members of an array of components; for any other name, just that.
std::vector<std::string> MembersOf(std::string_view elementName);

/// The net that each conductor of a bus pin meets; empty where it meets none.
std::vector<std::string> NetsOnBusPin(std::string_view pinName, std::string_view net);

}  // namespace vorna
