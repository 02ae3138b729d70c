/*
 * Exports normalized sheets in every PCB netlist layout and checks the text against exact endings,
 * and also by reading it back into a map from net name to ref.pin connections. Layouts are
 * numbered from 1, and the tables of endings and readers are indexed by that number less one, so
 * both must keep the order of the layouts. A failed export yields no lines and a message in the
 * host. Symbols and blocks have to be added before a sheet that uses them is exported.
 */
#include <fmt/format.h>

#include <map>
#include <regex>
#include <set>

#include "base/path.h"
#include "schematic/model/pcb/pcb_netlist.h"
#include "tests/schematic/model/netlist_fixture.h"

namespace vorna {
namespace {

using testing::HasSubstr;

constexpr int kAllegro = 3;

class PcbExport : public NetlistTest {
protected:
    std::optional<std::vector<std::string>> Lines(std::string_view schematic, int layout) {
        Sheet sheet = ReadNormalized(schematic);
        // Set by hand because some layouts print it: layout 1 shows top, cut at the first dot, and
        // layout 16 shows the whole path.
        sheet.path = "/none/top.v2.asc";
        return WritePcbNetlist(sheet, design.Path(), context, layout);
    }

    /// The lines, each ended by "|", or else the message.
    std::string Export(std::string_view schematic, int layout = kAllegro) {
        const auto lines = Lines(schematic, layout);
        // A failing export has to have shown a message, as back() on an empty list is undefined.
        return lines ? Join(*lines, "|") + "|" : host.shown.back();
    }
};

TEST_F(PcbExport, TheDividerIsWrittenExactly) {
    // Nets appear in the order in which the parts' pins first reach them: V1 brings N001 and 0, R1
    // brings P001, R2 brings N002.
    EXPECT_EQ(Export(kDividerSchematic),
              "$PACKAGES|tv! 10; V1|tr! 1k; R1|tr! 1k; R2|tr! 3k; load|tr! 1\xB5; C1|$NETS|"
              "N001;  V1.1 R1.2|0;  V1.2 load.2 C1.1|P001;  R1.1 R2.1|N002;  R2.2 load.1 C1.2|"
              "$END|");
}

TEST_F(PcbExport, EveryLayoutHoldsTheSameConnections) {
    const auto blanks = [](int count) { return std::string(count, ' '); };
    const std::string allegro = "$PACKAGES|p! 1\xB5; C1|$NETS|a;  C1.1 C1.3|0;  C1.2|$END|";
    const std::string cadnetix = "PARTS LIST||1\xB5" + blanks(16) + "p" + blanks(15) +
                                 "C1|EOS|NET LIST||NODENAME a" + blanks(16) +
                                 "$|    C1         1  C1         3|NODENAME 0" + blanks(16) +
                                 "$|    C1         2|EOS|";
    const std::string second = "--- START OF .CMP FILE ---|";
    // The columns here are 20 wide: the value has 2 characters and 18 blanks, the symbol 1 and 19,
    // the ref 2 and 18.
    const std::string calayParts =
        second + "1\xB5" + blanks(18) + "p" + blanks(19) + "C1" + blanks(18) + "000     000    0|";
    const auto multiwire = [&](const char* net, int pin) {
        return fmt::format("{}{}C1{}{}|", net, blanks(17), blanks(29), pin);
    };
    const auto wireList = [&](int pin, const char* name) {
        return fmt::format("        C1{}{}       {}{}Passive        1\xB5|", blanks(14), pin, name,
                           blanks(15));
    };
    // Each entry is the end of the export of one part, C1, with pins 1 and 3 on a and pin 2 on 0;
    // whatever comes before it goes unchecked. A new layout needs its own entry, because a missing
    // one would be an empty string, which every text ends with.
    const std::string kEndings[kPcbLayoutCount] = {
        "(netlist \"top\"|   (compinst \"C1\"|      (patternName \"p\")|"
        "      (compvalue \"1\xB5\"))|   (net \"a\"|      (node \"C1\" \"1\")|"
        "      (node \"C1\" \"3\"))|   (net \"0\"|      (node \"C1\" \"2\")))|",
        "a|         C1 (p)-1,|         C1 (p)-3|0|         C1 (p)-2|",
        allegro,
        "*** Desig p|C1|*** NET a|C1 1|C1 3|*** NET 0|C1 2|",
        "*** NET a|C1 1 p|C1 3 p|*** NET 0|C1 2 p|",
        cadnetix,
        "/a        C1(1) C1(3);|/0        C1(2);|" + calayParts,
        "/a        C1('1) C1('3);|/0        C1('2);|" + calayParts,
        ".SEARCH P,C|.DD  C1 p|.S,a,C1,1,C1,3|.S,0,C1,2|",
        "0001 a" + blanks(20) + "C1-1  C1-3|0002 0" + blanks(20) + "C1-2|",
        "(PATH,Qvile()|(COMPONENTS|C1\t,p|)|(NODES|(a|C1\t, 1|C1\t, 3|)|(0|C1\t, 2|)|)|),Qvile||",
        "\"ExpressPCB Netlist\"|\"Qvile Version 1.0\"|1|0|0|\"\"|\"\"|\"\"|\"Part IDs Table\"|"
        "\"C1\" \"1\xB5\" \"\"||\"Net Names Table\"|\"a\" 1|\"0\" 3||\"Net Connections Table\"|"
        "1 1 1 2|1 1 3 0|2 1 2 0||",
        "%PART|p" + blanks(15) + "C1|%NET|a" + blanks(23) + "C1-1 C1-3|0" + blanks(23) + "C1-2|$|",
        "NET 'a' C1-1 C1-3|NET '0' C1-2|" + second +
            "# Wendril Formatted Netlist for MENTOR BoardStation V6|"
            "# Reference         .... Value Field         Module Field|C1" +
            blanks(18) + "PART 1\xB5" + blanks(18) + "p" + blanks(19) + "|",
        multiwire("a", 1) + multiwire("a", 3) + multiwire("0", 2) + "-1|",
        "*PADS2000*|*/none/top.v2.asc (Version information unavailable)*|*PART*|C1\t1\xB5||*NET*|"
        "*SIGNAL* a|C1.1 C1.3|*SIGNAL* 0|C1.2|*END*|",
        cadnetix,
        "AMBRELUNE|top|AMBRELUNE||||||[|C1|p|1\xB5||||]|(|a|C1,1|C1,3|)|(|0|C1,2|)|",
        allegro,
        "*a" + blanks(12) + "C1 1 C1 3|*0" + blanks(12) + "C1 2|" + second + "C1       p|",
        "PART VALUE||[00001] a|" + wireList(1, "x") + wireList(3, "z") + "|[00002] 0|" +
            wireList(2, "y") + "|",
    };
    AddSymbol("p", SymbolText("x y z", "Prefix C"));
    const SheetText sheet = SheetText().Part("p", "C1", "a 0 a", "Value 1u");
    for (int layout = 1; layout <= kPcbLayoutCount; ++layout) {
        EXPECT_THAT(Export(sheet, layout), testing::EndsWith(kEndings[layout - 1])) << layout;
    }
    // A number past the last layout succeeds with an empty list and is not reported as a failure.
    EXPECT_TRUE(Lines(sheet, kPcbLayoutCount + 1).value().empty());
}

/// Each net with the connections "ref.pin" that a layout lists for it.
using Connectivity = std::map<std::string, std::multiset<std::string>>;

/// How the nets of a layout are read back: between the lines `begin` and `end`, a line that
/// matches `net` starts a net (its name, then the rest of the line), and each match of
/// `connection` in the rest or in the following lines is a ref and a pin, or a net, ref and pin.
struct LayoutReader {
    // Null when the connection pattern names the net itself. An empty second group, written (),
    // leaves nothing on the net's own line to search.
    const char* net;
    const char* connection;
    std::string_view begin = {};
    std::string_view end = {};
};

Connectivity ReadNets(const std::vector<std::string>& lines, const LayoutReader& reader) {
    // The fallback can match nothing but an empty line, and such a line adds no connection.
    const std::regex netLine(reader.net ? reader.net : "$^");
    const std::regex connection(reader.connection);
    Connectivity nets;
    // Kept from line to line, so that continuation lines add to the net named last.
    std::string net;
    bool inside = reader.begin.empty();
    for (const std::string& line : lines) {
        if (!inside) {
            // The end line is not looked for until this one has passed. Cadnetix needs that,
            // because its EOS also closes the parts list ahead of NET LIST.
            inside = line == reader.begin;
            continue;
        }
        if (!reader.end.empty() && line == reader.end) break;
        std::smatch match;
        std::string rest = line;
        // Matched against line and not rest, because match refers into the string it searched and
        // rest is overwritten below.
        if (std::regex_match(line, match, netLine)) {
            net = match[1];
            rest = match[2];
        }
        for (std::sregex_iterator it(rest.begin(), rest.end(), connection), last; it != last;
             ++it) {
            // The count includes the whole match, so ref and pin give 3, and net, ref and pin give
            // 4.
            const bool named = it->size() > 3;
            if (named) net = (*it)[1];
            nets[net].insert((*it)[named ? 2 : 1].str() + "." + (*it)[named ? 3 : 2].str());
        }
    }
    return nets;
}

/// Tango gives a net's name on the line after its "(".
Connectivity ReadTangoNets(const std::vector<std::string>& lines) {
    const std::regex connection("(.+),(\\d+)");
    Connectivity nets;
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        if (*line != "(" || line + 1 == lines.end()) continue;
        const std::string net = *++line;
        std::smatch match;
        // Stops at the closing ")", which the outer loop then steps over on its way to the next
        // "(".
        while (++line != lines.end() && std::regex_match(*line, match, connection)) {
            nets[net].insert(match[1].str() + "." + match[2].str());
        }
    }
    return nets;
}

/// ExpressPCB numbers parts and nets, and chains each net's rows of connections.
Connectivity ReadExpressPcbNets(const std::vector<std::string>& lines) {
    const auto table = [&](std::string_view title) {
        // A table runs from the line after its quoted title to the next empty line; a missing
        // title gives no rows.
        auto row = std::ranges::find(lines, fmt::format("\"{}\"", title));
        std::vector<std::vector<std::string>> rows;
        while (row != lines.end() && !(++row)->empty()) {
            std::vector<std::string> words;
            for (const std::string_view word : SplitWords(*row)) words.emplace_back(word);
            rows.push_back(std::move(words));
        }
        return rows;
    };
    const auto unquoted = [](const std::string& text) { return text.substr(1, text.size() - 2); };
    const auto parts = table("Part IDs Table");
    const auto names = table("Net Names Table");
    const auto rows = table("Net Connections Table");
    Connectivity nets;
    for (const auto& name : names) {
        // Follows the chain of one net. With the name row "a" 1 and the connection rows 1 1 1 2
        // and 1 1 3 0, it takes pin 1 from row 1, goes on to row 2 for pin 3 and stops at 0. Rows,
        // nets and parts count from 1, hence each "- 1".
        for (std::size_t row = std::stoul(name.at(1)); row != 0;
             row = std::stoul(rows.at(row - 1).at(3))) {
            const auto& connection = rows.at(row - 1);
            // The row must also point back to the net whose chain it is in.
            EXPECT_EQ(names.at(std::stoul(connection.at(0)) - 1), name);
            nets[unquoted(name.at(0))].insert(
                unquoted(parts.at(std::stoul(connection.at(1)) - 1).at(0)) + "." +
                connection.at(2));
        }
    }
    return nets;
}

Connectivity ReadLayoutNets(int layout, const std::vector<std::string>& lines) {
    static const std::string_view kSecondFile = kPcbComponentFileSeparator;
    // Hides the layout number of the same name inside this function.
    static const LayoutReader kAllegro = {"(\\S+);(.*)", " ([^ ,]+)\\.(\\d+)", "$NETS", "$END"};
    static const LayoutReader kCadnetix = {"NODENAME (\\S+) +\\$()", "(\\S+) +(\\d+)", "NET LIST",
                                           "EOS"};
    // Layouts that append a component section stop at its separator, so that part lines are not
    // taken for connections. In layout 9 a ref may not contain "!", which marks a continued line
    // there.
    static const LayoutReader kReaders[kPcbLayoutCount] = {
        {"   \\(net \"([^\"]*)\"()", "\\(node \"([^\"]*)\" \"(\\d+)\"\\)"},
        {"(\\S+)()", "^ +(\\S+) \\(\\S+\\)-(\\d+)"},
        kAllegro,
        {"\\*\\*\\* NET (\\S+)()", "^(\\S+) (\\d+)$"},
        {"\\*\\*\\* NET (\\S+)()", "^(\\S+) (\\d+) \\S+$"},
        kCadnetix,
        {"/(\\S+)(.*)", "([^ (]+)\\((\\d+)\\)", {}, kSecondFile},
        {"/(\\S+)(.*)", "([^ (]+)\\('(\\d+)\\)", {}, kSecondFile},
        {"\\.S,([^,]+),(.*)", "([^ ,!]+),(\\d+)"},
        {"\\d{4} (\\S+)(.*)", "(\\S+)-(\\d+)"},
        {"\\((\\S+)()", "^(\\S+)\\t, (\\d+)$", "(NODES"},
        {},
        {"([^*\\s]\\S*)(.*)", " (\\S+)-(\\d+)", "%NET", "$"},
        {"NET '([^']*)'(.*)", " (\\S+)-(\\d+)", {}, kSecondFile},
        {nullptr, "^(\\S+) +(\\S+) +(\\d+)$", {}, "-1"},
        {"\\*SIGNAL\\* (\\S+)()", "(\\S+)\\.(\\d+)", "*NET*", "*END*"},
        kCadnetix,
        {},
        kAllegro,
        {"\\*(\\S+)(.*)", " (\\S+) (\\d+)", {}, kSecondFile},
        {"\\[\\d{5}\\] (\\S+)()", "^ {8}(\\S+) +(\\d+) ",
         "  NODE  REFERENCE    PIN #   PIN NAME           PIN TYPE       PART VALUE"},
    };
    // The table entries of these two are empty, and ReadNets would build a regex from their null
    // pattern, so they must branch off first.
    if (layout == 12) return ReadExpressPcbNets(lines);
    if (layout == 18) return ReadTangoNets(lines);
    return ReadNets(lines, kReaders[layout - 1]);
}

TEST_F(PcbExport, EveryLayoutReadsBackAsTheSheetsConnections) {
    AddSymbol("gap", SymbolText("x y=3", "Prefix E"));
    AddBlock("Half", "a b", HalfBlockSheet());
    // Longer than the padded columns, so a layout that cut the name or ran it into the next field
    // would not read back.
    const std::string far = "a_net_name_longer_than_any_column";
    SheetText sheet;
    Connectivity expected;
    for (int part = 1; part <= 10; ++part) {
        const std::string name = fmt::format("R{}", part);
        sheet.Part("tr", name, part < 10 ? "bus 0" : "bus " + far);
        expected["bus"].insert(name + ".1");
        expected[part < 10 ? "0" : far].insert(name + ".2");
    }
    // The block's R1 is listed as R:U1:1, with the prefix letter ahead of the path, and gnd reads
    // back as 0. The gap symbol names two pins, x and y=3, yet three are exported, and pins 2 and
    // 3 land on nets of their own, MP_00 and NC_01.
    sheet.Part("Half", "U1", far + " gnd").Part("gap", "E1", "bus -");
    expected[far].insert("R:U1:1.1");
    expected["0"].insert("R:U1:1.2");
    expected["bus"].insert("E1.1");
    expected["MP_00"] = {"E1.2"};
    expected["NC_01"] = {"E1.3"};

    for (int layout = 1; layout <= kPcbLayoutCount; ++layout) {
        SCOPED_TRACE(NamesOfPcbLayout(layout).title);
        const auto lines = Lines(sheet, layout);
        ASSERT_TRUE(lines);
        EXPECT_EQ(ReadLayoutNets(layout, *lines), expected);
    }
}

TEST_F(PcbExport, LongNetsContinueOnFurtherLines) {
    SheetText sheet;
    for (int part = 1; part <= 10; ++part) sheet.Part("tr", fmt::format("R{}", part), "a 0");
    // Ten connections make net a too long for one line. Layouts go on in their own ways: after a
    // trailing comma in 3, after a "!" in 9, and with a repeated NET 'a' in 14.
    const std::pair<int, const char*> kBreaks[] = {
        {3, "R4.1,|     R5.1"},    {7, "R8(1),|          R9(1)"}, {9, "R8,1!|       R9,1,"},
        {14, "R5-1|NET 'a' R6-1"}, {16, "R9.1|R10.1|"},           {20, "R8 1|              R9"},
    };
    for (const auto& [layout, text] : kBreaks) EXPECT_THAT(Export(sheet, layout), HasSubstr(text));
}

TEST_F(PcbExport, BlocksAreFlattenedWithTheirPortsBound) {
    AddBlock("Half", "a b", HalfBlockSheet());
    EXPECT_THAT(Export(TwoHalvesSheet()),
                HasSubstr("$NETS|in;  V1.1 R:U1:1.1|0;  V1.2 R:U2:1.2|mid;  R:U1:1.2 R:U2:1.1|$E"));

    AddSymbol("Gap", SymbolText("a b=3", "Prefix E"));
    // Ports bind bit by bit, so with Q[4:5] outside, D[1] becomes Q[5]; Q[4] reaches no pin and is
    // not listed. The inner net own gets the block's name in front, and the jumper merges spare
    // into it without being listed as a part.
    AddBlock("outer", "D[0:1]",
             SheetText()
                 .Part("Half", "X1", "D[1] own")
                 .Part("gap", "E1", "0 -")
                 .Part("jumper", "X2", "spare own"));
    EXPECT_THAT(Export(SheetText().Part("OUTER", "XU2", "Q[4:5]")),
                HasSubstr("|Gap! ; E:U2:1|$NETS|Q[5];  R:U2:1:1.1|U2:own;  R:U2:1:1.2|0;  E:U2:1.1|"
                          "U2:MP_00;  E:U2:1.2|U2:NC_01;  E:U2:1.3|$END"));

    // Global nets keep their names inside blocks.
    project.globalNets = {{'n', "VDD"}};
    // The block comes first, so $g_clk and vdd outside join its nets under the capital spelling.
    AddBlock("clocked", "a", SheetText().Part("tr", "R1", "$G_CLK VDD"));
    EXPECT_THAT(Export(SheetText().Part("clocked", "U1", "x").Part("tr", "R9", "$g_clk vdd")),
                HasSubstr("$G_CLK;  R:U1:1.1 R9.1|VDD;  R:U1:1.2 R9.2|"));
}

TEST_F(PcbExport, AnOpenBlockCountsWithItsUnsavedEditsAndItsPortsBound) {
    struct EditingHost : RecordingHost {
        // Answers with the same sheet for every path, so the saved Half with its R1 must give way
        // to the open one with R7.
        const Sheet* FindOpenSchematicSheet(const std::filesystem::path&) override { return &open; }
        Sheet open;
    } editor;
    AddBlock("Half", "a b", HalfBlockSheet());
    editor.open = ReadNormalized(SheetText().Part("tr", "R7", "a b"));
    const ModelContext editing{settings, paths, project, symbols, editor};
    const auto lines =
        WritePcbNetlist(ReadNormalized(TwoHalvesSheet()), design.Path(), editing, kAllegro);
    EXPECT_THAT(Join(lines.value(), "|"),
                HasSubstr("$NETS|in;  V1.1 R:U1:7.1|0;  V1.2 R:U2:7.2|mid;  R:U1:7.2 R:U2:7.1|"));
}

TEST_F(PcbExport, AFaultyDesignGivesNoLines) {
    // Refs are compared without regard to case, and the message names the later one.
    EXPECT_EQ(Export(SheetText().Part("tr", "R1", "a b").Part("tr", "r1", "a b")),
              " --- Errors Occurred in Generating Netlist ---\n\n"
              "      Duplicate Reference Designator: r1\n");
    const SheetText loop = SheetText().Part("loop", "U1", "a");
    // Only the symbol exists at first, so the definition is missing. Once loop.asc is written the
    // block contains itself, and the same export fails by recursion, so the order of these steps
    // matters.
    design.Write("loop.asy", SymbolText("a"));
    EXPECT_EQ(Export(loop), "Trouble finding definition of loop");
    design.Write("loop.asc", loop);
    EXPECT_EQ(Export(loop), "Infinite subcircuit recursion detected.");

    // A block whose sheet cannot be read stops the export after its own message.
    design.Write("old.asy", SymbolText("a"));
    design.Write("old.sch", "binary");
    EXPECT_THAT(Export(SheetText().Part("old", "U1", "a")),
                testing::StartsWith("Drx Installation Problem: Can't find morlout"));
}

TEST_F(PcbExport, A65thLevelOfBlocksIsTheDeepest) {
    // Block b1 holds b2 and so on, with a resistor in the last. The second call overwrites sheets
    // of the first: at depth 66, b65 holds b66 in place of the resistor.
    const auto chain = [&](int depth) {
        for (int level = 1; level < depth; ++level) {
            AddBlock(fmt::format("b{}", level), "a",
                     SheetText().Part(fmt::format("b{}", level + 1), "X1", "a"));
        }
        AddBlock(fmt::format("b{}", depth), "a", SheetText().Part("tr", "R1", "a 0"));
        return Export(SheetText().Part("b1", "X1", "top"));
    };
    // The expected ref has 66 ones: 65 from the nested X1 blocks and the last from R1 itself.
    EXPECT_THAT(chain(65),
                HasSubstr("top;  R:1:" + Join(std::vector<std::string>(65, "1"), ":") + ".1|"));
    EXPECT_EQ(chain(66), "Infinite subcircuit recursion detected.");
}

TEST_F(PcbExport, ComponentsMayGoIntoASecondFile) {
    // Layout 7 contains the separator line, so the parts go to a.cmp beside a.net.
    ASSERT_TRUE(SavePcbNetlist(*Lines(kDividerSchematic, 7), design / "a.net", host));
    EXPECT_THAT(design.Read("a.net"), testing::EndsWith("C1(2);\n"));
    EXPECT_THAT(design.Read("a.cmp"), testing::StartsWith("10  "));
    // Having nothing to write counts as success and creates no file, while a folder that does not
    // exist is a failure.
    EXPECT_TRUE(SavePcbNetlist(*Lines(SheetText(), 2), design / "empty.net", host));
    EXPECT_FALSE(FileExists(design / "empty.net"));
    EXPECT_FALSE(SavePcbNetlist(*Lines(kDividerSchematic, 1), design / "no/a.net", host));
}

}  // namespace
}  // namespace vorna
