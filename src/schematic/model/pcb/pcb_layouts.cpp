/*
 * Holds one writer for each kind of PCB netlist and a table that pairs the writers with their file
 * descriptions. A writer receives a PcbLines, adds fixed lines itself and hands AddComponents and
 * AddNets the patterns for the rest, with fields such as {ref}, {pin} and {net} in braces. The
 * order of the calls is the order of the sections in the output. Writers that need more than
 * patterns read the design through PcbLines. FindPcbLayout is the way in and picks a table entry
 * by its number.
 */
#include "schematic/model/pcb/pcb_layouts.h"

#include <fmt/chrono.h>
#include <sys/stat.h>

#include <ctime>

namespace vorna {
namespace {

std::string DesignName(const PcbDesign& design) {
    const std::string fileName = design.path.filename().string();
    // Cuts at the first dot, not the last: "amp.rev2.sch" gives "amp". A name without a dot is
    // kept whole, because substr then runs to the end.
    return fileName.substr(0, fileName.find('.'));
}

std::tm LocalNow() {
    return fmt::localtime(std::time(nullptr));
}

void WriteAccel(PcbLines& lines) {
    lines.Add(fmt::format("(netlist \"{}\"", DesignName(lines.Design())));
    lines.AddComponents(
        "   (compinst \"{ref}\"\n"
        "      (patternName \"{symbol}\")\n"
        "      (compvalue \"{value}\"))");
    lines.AddNets({.heading = "   (net \"{net}\"",
                   .connection = "      (node \"{ref}\" \"{pin}\")",
                   .end = ")"});
    if (!lines.Design().nets.empty()) lines.AppendToLastLine(")");
}

void WriteAlgorex(PcbLines& lines) {
    lines.AddNets(
        {.heading = "{net}", .connection = "         {ref} ({symbol})-{pin}", .more = ","});
}

// The table uses this writer for Telesis as well, so a change here alters both netlists.
void WriteAllegro(PcbLines& lines) {
    lines.Add("$PACKAGES");
    lines.AddComponents("{symbol}! {value}; {ref}");
    lines.Add("$NETS");
    lines.AddNets({.start = "{net}; ",
                   .connection = " {ref}.{pin}",
                   .perLine = 4,
                   .more = ",",
                   .resume = "    "});
    lines.Add("$END");
}

void WriteAppliconBravo(PcbLines& lines) {
    lines.AddComponents("*** Desig {symbol}\n{ref}");
    lines.AddNets({.heading = "*** NET {net}", .connection = "{ref} {pin}"});
}

void WriteAppliconLeap(PcbLines& lines) {
    lines.AddNets({.heading = "*** NET {net}", .connection = "{ref} {pin} {symbol}"});
}

// Scicards shares this writer through the table, so both must be able to take whatever is changed
// here.
void WriteCadnetix(PcbLines& lines) {
    lines.Add("PARTS LIST\n");
    lines.AddComponents("{value:18}{symbol:16}{ref}");
    lines.Add("EOS\nNET LIST\n");
    lines.AddNets({.heading = "NODENAME {net:16} $",
                   .start = "  ",
                   .connection = "  {ref:8}{pin:4}",
                   .perLine = 4,
                   .resume = "  "});
    lines.Add("EOS");
}

// The common part of both Calay netlists, which differ just in how a connection is written:
// "R1(2)" for Calay and "R1('2)" for Calay90. `connection` is a pattern with the same fields as
// the others.
void WriteCalayWith(std::string_view connection, PcbLines& lines) {
    lines.AddNets({.start = "/{net:8}",
                   .connection = connection,
                   .perLine = 8,
                   .more = ",",
                   .resume = "         ",
                   .end = ";"});
    // Divides the nets from the components. The writers that add this line are those whose table
    // entries name *.cmp beside *.net, so the two have to be changed together.
    lines.Add(kPcbComponentFileSeparator);
    lines.AddComponents("{value:20}{symbol:20}{ref:20}000     000    0");
}

void WriteCalay(PcbLines& lines) {
    WriteCalayWith(" {ref}({pin})", lines);
}

void WriteCalay90(PcbLines& lines) {
    WriteCalayWith(" {ref}('{pin})", lines);
}

void WriteCbds(PcbLines& lines) {
    lines.Add(".SEARCH P,C");
    lines.AddComponents(".DD  {ref} {symbol}");
    lines.AddNets({.start = ".S,{net},",
                   .connection = "{ref},{pin}",
                   .separator = ",",
                   .perLine = 8,
                   .more = "!",
                   .resume = "       "});
}

void WriteComputervision(PcbLines& lines) {
    lines.AddNets({.start = "{number:04} {net:19}",
                   .connection = "  {ref}-{pin}",
                   .perLine = 4,
                   .resume = "                        "});
}

void WriteEeDesigner(PcbLines& lines) {
    lines.Add("(PATH,Qvile()\n(COMPONENTS");
    lines.AddComponents("{ref}\t,{symbol}");
    lines.Add(")\n(NODES");
    lines.AddNets({.heading = "({net}", .connection = "{ref}\t, {pin}", .end = "\n)"});
    // The first parenthesis closes NODES and the second closes PATH from the first line.
    // COMPONENTS was closed just before NODES was opened.
    lines.Add(")\n),Qvile\n");
}

/// The connections form one table, in which each row names the next row of its net.
void WriteExpressPcb(PcbLines& lines) {
    lines.Add("\"ExpressPCB Netlist\"\n\"Qvile Version 1.0\"\n1\n0\n0\n\"\"\n\"\"\n\"\"");
    lines.Add("\"Part IDs Table\"");
    lines.AddComponents(R"("{ref}" "{value}" "")");
    lines.Add("\n\"Net Names Table\"");
    // The table of net names comes first but needs the row at which each net starts, so the rows
    // are numbered while the names are written and held back until their own table follows.
    std::vector<std::string> rows;
    int netNumber = 0;
    for (const PcbNet& net : lines.Design().nets) {
        ++netNumber;
        // The net's own rows are not added yet, so the size plus one is the number of its first
        // row, counted from 1. Nets with two and one connections start at rows 1 and 3.
        lines.Add(fmt::format("\"{}\" {}", net.name, rows.size() + 1));
        for (const PcbConnection& connection : net.connections) {
            // The row being made will have the number size + 1, so its successor has size + 2, and
            // 0 ends the chain. For nets with two and one connections the links are 2, 0 and 0.
            // The last connection is recognised by its address, which works because the loop runs
            // over references.
            const std::size_t next = &connection == &net.connections.back() ? 0 : rows.size() + 2;
            // Components are indexed from 0 in the design but counted from 1 here, while pins
            // already count from 1.
            rows.push_back(fmt::format("{} {} {} {}", netNumber, connection.component + 1,
                                       connection.pin, next));
        }
    }
    lines.Add("\n\"Net Connections Table\"");
    for (const std::string& row : rows) lines.Add(row);
    lines.Add("");
}

void WriteIntergraph(PcbLines& lines) {
    lines.Add("%PART");
    lines.AddComponents("{symbol:15} {ref}");
    lines.Add("%NET");
    lines.AddNets({.start = "{net:23}",
                   .connection = " {ref}-{pin}",
                   .perLine = 4,
                   .resume = "*                      "});
    lines.Add("$");
}

void WriteMentor(PcbLines& lines) {
    lines.AddNets({.start = "NET '{net}'",
                   .connection = " {ref}-{pin}",
                   .perLine = 5,
                   .resume = "NET '{net}'"});
    lines.Add(kPcbComponentFileSeparator);
    lines.Add("# Wendril Formatted Netlist for MENTOR BoardStation V6");
    lines.Add("# Reference         .... Value Field         Module Field");
    lines.AddComponents("{ref:20}PART {value:20}{symbol:20}");
}

void WriteMultiwire(PcbLines& lines) {
    // There is no heading, so the net name has to be part of every connection.
    lines.AddNets({.connection = "{net:17} {ref:27} {pin:4}"});
    lines.Add("-1");
}

// Describes the state of the schematic that is written out: the present time for a design that
// exists only in memory, otherwise the time at which its file was last changed. A file that cannot
// be queried yields a fixed text, and the netlist is still written.
std::string PadsVersion(const PcbDesign& design) {
    if (design.unsaved) {
        return fmt::format("(Unsaved version in memory at {:%H:%M:%S %A, %B %d, %Y})", LocalNow());
    }
    struct stat status;
    // `status` holds usable values only when stat returns 0, so the failure has to be handled
    // before the time is read.
    if (stat(design.path.c_str(), &status) != 0) return "(Version information unavailable)";
    return fmt::format("{:%a %b %e %H:%M:%S %Y}", fmt::localtime(status.st_mtime));
}

void WritePads(PcbLines& lines) {
    lines.Add("*PADS2000*");
    lines.Add(fmt::format("*{} {}*", lines.Design().path.string(), PadsVersion(lines.Design())));
    lines.Add("*PART*");
    lines.AddComponents("{ref}\t{value}");
    lines.Add("\n*NET*");
    // The number of connections on a line is unlimited here; the width of 40 governs the line
    // breaks instead.
    lines.AddNets({.heading = "*SIGNAL* {net}",
                   .connection = "{ref}.{pin}",
                   .separator = " ",
                   .perLine = PcbNetForm::kUnlimited,
                   .fullWidth = 40});
    lines.Add("*END*");
}

void WriteTango(PcbLines& lines) {
    lines.Add(fmt::format("AMBRELUNE\n{}\nAMBRELUNE\n\n\n\n\n", DesignName(lines.Design())));
    // Each component stands between its own square brackets and each net between round ones. The
    // empty lines inside the brackets belong to the pattern.
    lines.AddComponents("[\n{ref}\n{symbol}\n{value}\n\n\n\n]");
    lines.AddNets({.heading = "(\n{net}", .connection = "{ref},{pin}", .end = "\n)"});
}

void WriteVectron(PcbLines& lines) {
    lines.AddNets({.start = "*{net:12}",
                   .connection = " {ref} {pin}",
                   .perLine = 8,
                   .resume = "             "});
    lines.Add(kPcbComponentFileSeparator);
    lines.AddComponents("{ref:8} {symbol}");
}

void WriteWireList(PcbLines& lines) {
    lines.Add("Wire List\n");
    // The empty argument padded to 46 columns moves the text to the right, here and in the next
    // line.
    lines.Add(fmt::format("{:46}Revised: {:%A, %B %d, %Y}", "", LocalNow()));
    lines.Add(fmt::format("{:46}Revision: A", ""));
    lines.Add("AMBRELUNE\n\n\n\n\n\n\n<<< Component List >>>");
    lines.AddComponents("{value:30}{ref:10}{symbol}");
    lines.Add("\n<<< Wire List >>>\n");
    lines.Add("  NODE  REFERENCE    PIN #   PIN NAME           PIN TYPE       PART VALUE");
    // The line break at the start of the heading leaves an empty line before each net, and the
    // number is filled with zeros, as in [00001].
    lines.AddNets({.heading = "\n[{number:05}] {net}",
                   .connection = "        {ref:16}{pin:<8}{pinName:16}Passive        {value}"});
    lines.Add("");
}

// The position in this table is the number by which a layout is chosen: 1 is Accel, 2 Algorex, 3
// Allegro. An entry put in the middle shifts the numbers of all that follow, and kPcbLayoutCount
// has to grow with the table.
constexpr PcbLayout kLayouts[kPcbLayoutCount] = {
    {{"Accel (*.net)", "*.net", "Accel Netlist"}, WriteAccel},
    {{"Algorex (*.net)", "*.net", "Algorex Netlist"}, WriteAlgorex},
    {{"Allegro (*.net)", "*.net", "Allegro Netlist"}, WriteAllegro},
    {{"Applicon Bravo (*.net)", "*.net", "Applicon Bravo Netlist"}, WriteAppliconBravo},
    {{"Applicon Leap (*.net)", "*.net", "Applicon Leap Netlist"}, WriteAppliconLeap},
    {{"Cadnetix (*.net)", "*.net", "Cadnetix Netlist"}, WriteCadnetix},
    {{"Calay (*.net,*.cmp)", "*.net;*.cmp", "Calay Netlist"}, WriteCalay},
    {{"Calay90 (*.net,*.cmp)", "*.net;*.cmp", "Calay90 Netlist"}, WriteCalay90},
    {{"CBDS (*.net)", "*.net", "CDBS Netlist"}, WriteCbds},
    {{"Computervision (*.net)", "*.net", "Computervision Netlist"}, WriteComputervision},
    {{"EE Designer (*.net)", "*.net", "EEDesigner Netlist"}, WriteEeDesigner},
    {{"ExpressPCB (*.net)", "*.net", "ExpressPCB Netlist"}, WriteExpressPcb},
    {{"Intergraph (*.net)", "*.net", "Intergraph Netlist"}, WriteIntergraph},
    {{"Mentor (*.net,*.cmp)", "*.net;*.cmp", "Mentor BoardStation 6 Netlist"}, WriteMentor},
    {{"Multiwire (*.net)", "*.net", "Multiwire Netlist"}, WriteMultiwire},
    {{"PADS (*.net)", "*.net", "PADS Netlist"}, WritePads},
    {{"Scicards (*.net)", "*.net", "Scicards Netlist"}, WriteCadnetix},
    {{"Tango (*.net)", "*.net", "Tango Netlist"}, WriteTango},
    {{"Telesis (*.net)", "*.net", "Telesis Netlist"}, WriteAllegro},
    {{"Vectron (*.net,*.cmp)", "*.net;*.cmp", "Vectron Netlist"}, WriteVectron},
    {{"Wire List (*.net)", "*.net", "Wire List Netlist"}, WriteWireList},
};

}  // namespace

// Numbers count from 1, and one outside the table gives a null pointer, which the caller must
// check for. The entry returned is a constant of the program and is not to be freed.
const PcbLayout* FindPcbLayout(int number) {
    return number >= 1 && number <= kPcbLayoutCount ? &kLayouts[number - 1] : nullptr;
}

}  // namespace vorna
