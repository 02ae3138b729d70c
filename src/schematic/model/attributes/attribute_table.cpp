/*
 * Builds one table of attribute properties at compile time and answers lookups by id, name and
 * window number from it. The source rows are kept as short lists of names, help texts and aliases,
 * which are merged into a single array. Low ids are their own index, and the two high ids are
 * packed in behind them, so a lookup by id needs no search, while names and window numbers are
 * searched from the start. An id may have a row and still have no name, so having a row does not
 * make an attribute a named one.
 */
#include "schematic/model/attributes/attribute_table.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/number_parse.h"
#include "base/text.h"

namespace vorna {
namespace {

/// How an attribute's value is treated; each use includes the one before it.
enum Use { kFixed, kEditable, kEvaluated };

// A source row for one attribute. Ids may be skipped, as 12 is; the table then has a row there
// without a name.
struct NamedRow {
    int id;
    std::string_view name;
    Use use;
    // Often differs from the id, as with id 35 and window 8. Rows that leave it out get -1,
    // meaning no window number.
    int windowNumber = -1;
};

// An id with one text, used for both help texts and aliases.
struct TextRow {
    int id;
    std::string_view text;
};

// clang-format off
constexpr NamedRow kNamedRows[] = {
    {0, "InstName", kEditable, 0},
    {1, "Type", kFixed, 1},
    {2, "RefName", kEditable, 2},
    {3, "Value", kEvaluated, 3},
    {4, "PartNum", kEditable},
    {5, "PartShape", kEditable},
    {6, "CompName", kEditable},
    {7, "GateGroup", kFixed},
    {8, "Prefix", kEvaluated},
    {9, "CompGroup", kEditable},
    {10, "SilosModel", kFixed},
    {11, "SilosTimes", kFixed},
    {13, "HidePinNumbers", kEditable},
    {15, "TegasModel", kFixed},
    {17, "XsimModel", kFixed},
    {18, "BodyDelay", kFixed},
    {19, "VeriStop", kEditable},
    {20, "VeriModel", kEditable},
    {21, "VeriTimes", kEditable},
    {22, "VeriStrnth", kEditable},
    {23, "VeriComp", kFixed},
    {34, "Impedance", kEvaluated},
    {35, "Width", kEvaluated, 8},
    {36, "Length", kEvaluated, 9},
    {37, "Multi", kEvaluated, 10},
    {38, "SpiceModel", kEvaluated, 38},
    {39, "SpiceLine", kEvaluated, 39},
    {40, "SpiceLine2", kEvaluated, 40},
    {41, "AreaS", kEvaluated},
    {42, "AreaD", kEvaluated},
    {43, "PeriS", kEvaluated},
    {44, "PeriD", kEvaluated},
    {45, "NRS", kEvaluated},
    {46, "NRD", kEvaluated},
    {47, "DefSubstrate", kEvaluated, 47},
    {48, "Cjs0", kEditable},
    {49, "QArea", kEditable, 5},
    {50, "Digital_Timing_Model", kEvaluated, 50},
    {51, "Digital_Extract", kEvaluated, 51},
    {52, "Digital_IO_Model", kEvaluated, 52},
    {53, "Digital_Line", kEvaluated, 53},
    {54, "Digital_Primitive", kEvaluated, 54},
    {55, "Digital_MNTYMXDLY", kEvaluated, 55},
    {56, "Digital_IO_LEVEL", kEvaluated, 56},
    {57, "Digital_StdCell", kEvaluated, 57},
    {58, "Digital_File", kFixed, 58},
    {60, "GND", kEditable},
    {61, "VDD", kEditable},
    {62, "VCC", kEditable},
    {63, "VPOS", kEditable},
    {64, "VNEG", kEditable},
    {65, "AGND", kEditable},
    {66, "PCBGlobal6", kEditable},
    {67, "PCBGlobal7", kEditable},
    {68, "PCBGlobal8", kEditable},
    {69, "PCBGlobal9", kEditable},
    {76, "VHDL_Stop", kEditable},
    {78, "VHDL_Cfg", kEditable},
    {79, "VHDL_Use/Lib", kEditable},
    {80, "VHDL_Model", kEditable},
    {81, "VHDL_Generic1", kEditable},
    {82, "VHDL_Generic2", kEditable},
    {83, "VHDL_Generic3", kEditable},
    {84, "VHDL_Generic4", kEditable},
    {85, "VHDL_Generic5", kEditable},
    {86, "VHDL_Generic6", kEditable},
    {87, "VHDL_Generic7", kEditable},
    {88, "VHDL_Generic8", kEditable},
    {89, "VHDL_Generic9", kEditable},
    {91, "VeriParam1", kEditable},
    {92, "VeriParam2", kEditable},
    {93, "VeriParam3", kEditable},
    {94, "VeriParam4", kEditable},
    {95, "VeriParam5", kEditable},
    {96, "VeriParam6", kEditable},
    {97, "VeriParam7", kEditable},
    {98, "VeriParam8", kEditable},
    {99, "VeriParam9", kEditable},
    {101, "WN", kEvaluated},
    {102, "LN", kEvaluated},
    {103, "WP", kEvaluated},
    {104, "LP", kEvaluated},
    {106, "W/L", kEvaluated, 106},
    {107, "PSIZE", kEvaluated, 107},
    {108, "NSIZE", kEvaluated, 108},
    {109, "sheets", kEvaluated, 109},
    {110, "sh#", kEvaluated, 110},
    {111, "Em_Scale", kEvaluated, 111},
    {112, "Epi", kEvaluated, 112},
    {113, "Sinker", kEvaluated, 113},
    {114, "PadNum", kEvaluated},
    {115, "Source", kEvaluated},
    {116, "WBL", kEvaluated},
    {117, "LBL", kEvaluated},
    {118, "AQ", kEvaluated, 118},
    {119, "AQSUB", kEvaluated, 119},
    {120, "ZSIZE", kEvaluated, 120},
    {121, "ESR", kEditable, 121},
    {122, "Area", kEvaluated, 122},
    {123, "Value2", kEvaluated, 123},
    {124, "COUPLE", kEditable, 124},
    {125, "Voltage", kEvaluated, 125},
    {126, "Area1", kEvaluated, 126},
    {127, "Area2", kEvaluated, 127},
    {128, "Area3", kEvaluated, 128},
    {129, "Area4", kEvaluated, 129},
    {130, "Multi1", kEvaluated, 130},
    {131, "Multi2", kEvaluated, 131},
    {132, "Multi3", kEvaluated, 132},
    {133, "Multi4", kEvaluated, 133},
    {134, "DArea", kEvaluated, 134},
    {135, "DPerim", kEvaluated, 135},
    {136, "CArea", kEvaluated, 136},
    {137, "CPerim", kEvaluated, 137},
    {138, "Shrink", kEvaluated, 138},
    {139, "Gate_Resize", kEvaluated, 139},
    {140, "GATE_BP", kEvaluated},
    {141, "GATE_BN", kEvaluated},
    {142, "BP", kEvaluated, 142},
    {143, "BN", kEvaluated, 143},
    {144, "Sim_Level", kEvaluated, 144},
    {145, "Sim_Prefix", kEditable},
    {146, "G_Voltage", kEditable, 146},
    {147, "HDIFFS", kEvaluated},
    {148, "HDIFFD", kEvaluated},
    {149, "GEO", kEvaluated},
    {150, "SpiceLine3", kEvaluated, 150},
    {151, "SDWidth", kEvaluated},
    {152, "modPar", kEvaluated},
    {153, "D_VOLTAGES", kEvaluated, 153},
    {154, "VBDS", kFixed},
    {155, "VCB", kFixed},
    {156, "Version", kEvaluated, 156},
    {157, "Comment", kEvaluated, 157},
    {158, "XDef_Sub", kEvaluated, 158},
    {159, "LVS_Area", kEvaluated, 159},
    {160, "LVS_Type", kEvaluated},
    {161, "LVS_LDD", kEvaluated},
    {162, "User1", kEvaluated, 162},
    {163, "User2", kEvaluated, 163},
    {164, "User3", kEvaluated, 164},
    {165, "User4", kEvaluated, 165},
    {166, "User5", kEvaluated, 166},
    {167, "Root", kEditable, 167},
    {168, "Class", kEvaluated, 168},
    {169, "Geometry", kEvaluated, 169},
    {170, "WL_Delimiter", kEditable, 170},
    {171, "Nc", kEditable},
    {172, "Nb", kEditable},
    {173, "Ne", kEditable},
    {174, "Nce", kEditable},
    {175, "T1", kEvaluated, 175},
    {176, "T2", kEvaluated, 176},
    {177, "LVS_Remove", kEvaluated},
    {178, "LVS_Short", kEvaluated},
    {179, "LVS_Value_Delta", kEvaluated},
    {180, "LVS_Level", kEvaluated},
    {181, "SWidth", kEvaluated},
    {182, "DWidth", kEvaluated},
    {183, "sl_size", kEvaluated},
    {184, "DsgnName", kEditable, 184},
    {185, "Designer", kEditable, 185},
    {186, "sc_subcell", kEditable},
    {187, "sc_cell", kEditable},
    {188, "Layer", kEvaluated},
    {189, "Saber_model", kEvaluated},
    {190, "RTN", kEvaluated, 190},
    {191, "PWR", kEvaluated, 191},
    {192, "BW", kEvaluated, 192},
    {193, "SaberTemplate", kEvaluated},
    {194, "sub_node", kEditable},
    {195, "bulk_node", kEditable},
    {196, "SaberPin_sub", kEvaluated},
    {197, "SaberPin_bulk", kEvaluated},
    {198, "Mast_Model", kEditable},
    {199, "SaberParameters", kEvaluated},
    {200, "XDef_Tub", kEvaluated, 200},
    {201, "CAPROWS", kEvaluated, 201},
    {202, "CAPCOLS", kEvaluated, 202},
    {203, "NF", kEvaluated, 203},
    {204, "SLICES", kEvaluated, 204},
    {205, "CUR", kEvaluated, 205},
    {206, "TEMPRISE", kEvaluated, 206},
    {207, "STRIPS", kEvaluated, 207},
    {208, "WEM", kEditable, 208},
    {209, "LEM", kEditable, 209},
    {210, "BASES", kEditable, 210},
    {211, "COLS", kEditable, 211},
    {10000, "Description", kFixed},
    {10001, "ModelFile", kFixed},
};
// clang-format on

constexpr TextRow kHelpTexts[] = {
    {0, "This is the name of the instance, like a reference designator"},
    {1,
     "This is the name of the symbol, which is also the name of the schematic in hierarchical "
     "designs"},
    {3, "This is the value of a component, e.g., the 1K of a 1K resistor."},
    {8, "This determines the type of a circuit element, e.g., R, C, or L"},
    {34, "The impedance of a lossless transmission line"},
    {35, "The width of a monolithic MOSFET"},
    {36, "The length of a monolithic MOSFET"},
    {37, "The number of parallel devices"},
    {38, "The name of the SPICE model of a semiconductor"},
    {39, "A place to store extra parameters on the SPICE netlist line"},
    {40, "A second place to store extra parameters on the SPICE netlist line"},
    {41, "The source area of a monolithic MOSFET"},
    {42, "The drain area of a monolithic MOSFET"},
    {43, "The source perimeter of a monolithic MOSFET"},
    {44, "The drain perimeter of a monolithic MOSFET"},
    {45, "The number of source resistive squares of a monolithic MOSFET"},
    {46, "The number of source resistive squares of a monolithic MOSFET"},
    {47, "The default substrate of a monolithic MOSFET"},
    {150, "A thrid place to store extra parameters on the SPICE netlist line"},
    {10000, "You can give the symbol a description here that will be seen in the symbol browser."},
    {10001, "A file that is included whenever this symbol appears in a simulation."},
};

/// Second names accepted on input.
constexpr TextRow kAliases[] = {{21, "VeriTimes"}, {22, "VeriStrnth"}, {47, "Def_Sub"}};

// Must be greater than the highest of the low ids, now 211; a larger id in the lists needs a
// larger number here.
constexpr int kNumberedRows = 212;  ///< These lie at the index of their id.
// The lists write this id and the next as 10000 and 10001, so the enumerator must keep that value.
constexpr int kFirstHighId = static_cast<int>(AttributeId::Description);
// The two extra rows are for the high ids.
constexpr int kRowCount = kNumberedRows + 2;

/// The row of an id, or -1.
constexpr int RowOf(int id) {
    if (id >= 0 && id < kNumberedRows) return id;
    // Packs the high ids behind the low ones: 10000 goes to 212 + 10000 - 10000 = 212, and 10001
    // to 213.
    if (id == kFirstHighId || id == kFirstHighId + 1) return kNumberedRows + id - kFirstHighId;
    return -1;
}

// Evaluated by the compiler, so a listed id that has no row gives index -1 and stops the build
// instead of writing outside the array.
constexpr std::array<AttributeInfo, kRowCount> kTable = [] {
    std::array<AttributeInfo, kRowCount> table;
    // Gives the unnamed rows their ids too, since the loop over the named rows does not reach
    // them. The two high rows get theirs in that loop.
    for (int id = 0; id < kNumberedRows; ++id) table[id].id = AttributeId{id};
    for (const NamedRow& row : kNamedRows) {
        AttributeInfo& info = table[RowOf(row.id)];
        info.id = AttributeId{row.id};
        info.name = row.name;
        info.windowNumber = row.windowNumber;
        // The comparisons rely on the order of Use: an evaluated attribute is also editable, and a
        // fixed one is neither.
        info.editable = row.use >= kEditable;
        info.evaluated = row.use >= kEvaluated;
    }
    // Help and aliases are optional; a row that is not listed keeps the default.
    for (const TextRow& row : kHelpTexts) table[RowOf(row.id)].help = row.text;
    for (const TextRow& row : kAliases) table[RowOf(row.id)].alias = row.text;
    return table;
}();

}  // namespace

// The span covers static data and stays valid for the whole run. It includes the rows without a
// name, which a caller that lists attributes has to expect.
std::span<const AttributeInfo> AttributeTable() {
    return kTable;
}

// Null only for an id without a row, such as 212 or -1. Id 12 gives a row, but one with an empty
// name.
const AttributeInfo* FindAttributeInfo(AttributeId id) {
    const int row = RowOf(static_cast<int>(id));
    return row < 0 ? nullptr : &kTable[row];
}

// Empty both for an id without a row and for a row without a name, which is what
// IsNamedAttributeId builds on.
std::string_view AttributeName(AttributeId id) {
    const AttributeInfo* info = FindAttributeInfo(id);
    return info ? info->name : "";
}

std::string_view AttributeHelpText(AttributeId id) {
    const AttributeInfo* info = FindAttributeInfo(id);
    return info ? info->help : "";
}

bool IsNamedAttributeId(AttributeId id) {
    return !AttributeName(id).empty();
}

// Gives -1 both for an id without a row and for an attribute that has no window number.
int AttributeWindowNumber(AttributeId id) {
    const AttributeInfo* info = FindAttributeInfo(id);
    return info ? info->windowNumber : -1;
}

// Accepts a name or an alias in either case, or the id written as a number. "def_sub" gives 47
// through its alias, and "35" gives 35 through the number.
std::optional<AttributeId> AttributeIdFromName(std::string_view name) {
    // Many rows have an empty alias, so an empty name would match the very first row.
    if (name.empty()) return std::nullopt;
    for (const AttributeInfo& info : kTable) {
        if (EqualsNoCase(info.name, name) || EqualsNoCase(info.alias, name)) return info.id;
    }
    const int number = LeadingInteger(name);
    // Writing the number back and comparing lets only its plain form through: "35" passes, but
    // "035" and "35x" do not. High ids are not accepted as numbers, so "10000" gives nothing.
    const bool isPlainNumber = number < kNumberedRows && name == std::to_string(number);
    // Turns down numbers that belong to no named attribute, such as "12", and also negative ones,
    // which pass the comparison above but have no row.
    if (isPlainNumber && IsNamedAttributeId(AttributeId{number})) return AttributeId{number};
    return std::nullopt;
}

// The reverse of AttributeWindowNumber: 8 gives id 35, and 35 gives nothing, because no row has
// that window number.
std::optional<AttributeId> AttributeIdFromWindow(int windowNumber) {
    const auto info = std::ranges::find(kTable, windowNumber, &AttributeInfo::windowNumber);
    // The sign test is needed because rows without a window hold -1, and searching for -1 would
    // find the first of them, id 4.
    if (windowNumber < 0 || info == kTable.end()) return std::nullopt;
    return info->id;
}

// Five attributes get a text about their position on the netlist line in place of their general
// help.
std::string_view AttributeNetlistHelp(AttributeId id) {
    using enum AttributeId;
    switch (id) {
        case SpiceModel: return "This is the first attribute to appear on the netlist line.";
        case Value: return "This is the second attribute to appear on the netlist line.";
        case Value2: return "This is the third attribute to appear on the netlist line.";
        case SpiceLine: return "This is the fourth attribute to appear on the netlist line.";
        case SpiceLine2: return "This is the fifth attribute to appear on the netlist line.";
        // These have no such position here and show their general help from the table.
        case InstName:
        case Type:
        case Prefix:
        case Description:
        case ModelFile: return AttributeHelpText(id);
        // Other attributes get an empty text, even where the table has help for them.
        default: return "";
    }
}

}  // namespace vorna
