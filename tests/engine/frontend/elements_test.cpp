/*
 * Reads element, model and subcircuit cards and compares the flattened deck with a compact
 * rendering: name, nodes, model in brackets and, after a bar, the parameters. Flat renders the
 * elements and Evaluated a parameter list, while heard collects the questions and warnings meant
 * for the user. The fixture's settings, files and answer steer a read, so a test sets them before
 * the read they are to affect.
 */
#include "engine/frontend/names.h"
#include "tests/engine/frontend/netlist_fixture.h"

namespace vorna {
namespace {

using Elements = NetlistTest;
using enum DeviceKind;
using Words = std::vector<std::string>;

TEST_F(Elements, FollowTheGrammarOfTheirLetter) {
    // The soi card needs the seven terminals, d g s e p b t. The predicate below makes ic a known
    // parameter name, which the C1 card gives without an equals sign.
    settings.mosfetTerminalCount = 7;
    settings.isInstanceParameter = [](DeviceKind, std::string_view name) { return name == "ic"; };
    const std::string models =
        "\n.model rm res\n.model 1N914 d\n.model 2N2222 npn\n.model nmos nmos\n.model pw vdmos\n"
        ".model soi nmos level=9\n.model sm sw\n.model wm csw\n.model ym txl\n.model pm cpl\n"
        ".model um urc\n.param big=1meg";
    // Cards that differ little can mean different things. In "nmos nmos" the first word is the
    // bulk node and the second the model; "value poly" names two nodes, but value={2} makes a
    // behavioral source. A bipolar transistor without a substrate node gets 0, a vdmos drops its
    // fourth node, and the line models drop their ground references. Three coupled inductors
    // become three pairs. The two UTF-8 bytes of the last card's letter end up as the single byte
    // C5; its literal is split because the digit 1 would otherwise join the hex escape.
    const struct {
        const char* card;
        DeviceKind kind;
        const char* flat;
    } cases[] = {
        {"R1 a b rm 1k tc=1,2", kResistor, "r1 a b [rm] | resistance 1000 tc 1 2"},
        {"R1 a b rm l=1 w=2", kResistor, "r1 a b [rm] | l 1 w 2"},
        {"R1 a b R='2 * big'", kResistor, "r1 a b | resistance 2e+06"},
        {"R1 a b big", kResistor, "r1 a b | resistance big"},
        {"C1 a b ic 2", kCapacitor, "c1 a b | ic 2"},
        {"C1 a b m=2 Q=x", kNonlinearCapacitor, "c1 a b | m 2 q x"},
        {"K1 L1 L2 L3 .5", kMutualInductor,
         "k1  | inductor1 l1 inductor2 l2 k 0.5\nk1#2  | inductor1 l1 inductor2 l3 k 0.5\n"
         "k1#3  | inductor1 l2 inductor2 l3 k 0.5"},
        {"V1 a b -5V AC 1 SIN(0,1,1k)", kVoltageSource, "v1 a b | -5 ac 1 sin 0 1 1000"},
        {"E1 a b (c,d) 2", kVcvs, "e1 a b c d | gain 2"},
        {"G1 a b value poly 2", kVccs, "g1 a b value poly | gain 2"},
        {"G1 a b value={2}", kBehavioralSource, "g1 a b | i 2"},
        {"H1 a b V1 3", kCcvs, "h1 a b | control v1 gain 3"},
        {"D1 a k 1N914 2 off", kDiode, "d1 a k [1n914] | area 2 off"},
        {"Q1 c b e 2N2222 3", kBipolar, "q1 c b e 0 [2n2222] | area 3"},
        {"Q1 c b e [sub] 2N2222", kBipolar, "q1 c b e sub [2n2222] |"},
        {"M1 d g s nmos nmos l=1u", kMos1, "m1 d g s nmos [nmos] | l 1e-06"},
        {"M1 d g s s pw", kVdmos, "m1 d g s [pw] |"},
        {"M1 d g s e p b t soi", kB3soi, "m1 d g s e p b t [soi] |"},
        {"S1 a b c d sm ON", kVoltageSwitch, "s1 a b c d [sm] | on"},
        {"W1 a b V1 wm off", kCurrentSwitch, "w1 a b [wm] | control v1 off"},
        {"Y1 a 0 b gnd ym length=2", kSingleLossyLine, "y1 a b [ym] | length 2"},
        {"P1 a b 0 c d 0 pm", kCoupledLines, "p1 a b c d [pm] |"},
        {"U1 a b 0 um l=1", kUniformRcLine, "u1 a b 0 [um] | l 1"},
        {"A1 1 2 3 4 5 6 7 8 And td=1", kSpecialFunction, "a1 1 2 3 4 5 6 7 8 [And] | td 1"},
        {"\xC3\x85"
         "1 a b c d e f g h i j k l m n o p chip",
         kChip,
         "\xC5"
         "1 a b c d e f g h i j k l m n o p [chip] |"},
    };
    for (const auto& [card, kind, flat] : cases) {
        const Deck deck = Read(card + models);
        EXPECT_EQ(Flat(deck), flat);
        EXPECT_EQ(deck.elements.at(0).kind, kind) << card;
    }
    // All models were found, so the user was asked nothing.
    EXPECT_TRUE(heard.empty());
}

TEST_F(Elements, DigitsAfterAScaleLetterAreAFractionOnlyWithThe3k4Notation) {
    const char* card = "R1 a b 3k4 tc=1\nR2 a b R='3k4 * 2'";
    EXPECT_EQ(Flat(Read(card)), "r1 a b | resistance 3400 tc 1\nr2 a b | resistance 6800");
    // Without the notation the digits behind the scale letter are dropped: 3k4 is 3000, and 6000
    // when doubled in an expression.
    settings.notation.accept3k4 = false;
    EXPECT_EQ(Flat(Read(card)), "r1 a b | resistance 3000 tc 1\nr2 a b | resistance 6000");
}

TEST_F(Elements, PolynomialsRunThroughTheProductsInRisingDegree) {
    // With x = 2 and y = 3 the coefficients of E1 belong to 1, x, y, x^2, xy, y^2, x^3 and x^2 y,
    // in this order. F1 gives 2 - 3 + 0.5 * 6 = 2. A single coefficient of a polynomial in one
    // variable is the linear one, so G1 gives 5 * 2.
    const std::vector<double> at = {2, 3};
    const std::pair<const char*, double> cases[] = {
        {"E1 o 0 POLY(2) a 0 (b,0) 1 1 1 1 1 1 1 1", 1 + 2 + 3 + 4 + 6 + 9 + 8 + 12},
        {"F1 o 0 poly(2) V1 V2 0 1 -1 0 {1/2}", 2 - 3 + 3},
        {"G1 o 0 poly(1) a 0 5", 10},
    };
    for (const auto& [card, value] : cases) {
        const Deck deck = Read(card);
        ParameterCursor cursor = deck.elements[0].parameters.Cursor();
        EXPECT_EQ(cursor.Name(), card[0] == 'E' ? "v" : "i");
        EXPECT_EQ(cursor.Expression().Evaluate(at), value) << card;
    }
}

TEST_F(Elements, PwlPointsAreResolved) {
    // A time with a plus sign counts from the point before: 0, +1 and +2 give 0, 1 and 3. Each
    // repetition starts where the last one ended, and a first point that falls on that end is not
    // repeated. An endless repetition stops with the first point at or past the stop time of 7,
    // here 8.
    files.Write("points.txt", "* time value\n0, 0\n1 5 ; peak\n+1 0\n");
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"(0 0 +1 2 +{1+1} +3) rser=1", {0, 0, 1, 2, 3, 3}},
        {"file=points.txt value_scale_factor=2", {0, 0, 1, 10, 2, 0}},
        {"(1 0 repeat for 2 (0 0 1 1 2 0) endrepeat)", {1, 0, 2, 1, 3, 0, 4, 1, 5, 0}},
        {"repeat forever 1 1 2 0 endrepeat time_scale_factor=2", {2, 1, 4, 0, 6, 1, 8, 0}},
    };
    for (const auto& [points, expected] : cases) {
        const Deck deck = Read(std::string(".tran 7\nV1 a 0 PWL ") + points);
        ParameterCursor cursor = deck.elements[0].parameters.Cursor();
        // Taking the name moves the cursor on to the points.
        cursor.Name();
        EXPECT_EQ(cursor.PwlPoints(), expected) << points;
    }
}

TEST_F(Elements, SubcircuitsScopeTheirNamesAndParameters) {
    // The call's r = 1 + 1 = 2 wins over the .param r=100 inside outer, so the inner leg gets 2 *
    // 10 = 20 and u1:r1 is 2 + 5 = 7. X1 finds the leg defined within outer, XX2 the one at the
    // top, whose r is 3 * 1. That leg's port is called gnd and still connects to in, not to
    // ground. The X of XU1 is dropped from the instance name, in .save as well.
    const Deck deck = Read(
        ".global vcc\n.param r=1 k=10\nXU1 in outer params: r={r+1} extra=5\nXX2 in leg\n"
        ".subckt outer p\n.param r=100\nX1 p leg r={r*k}\nR1 p vcc {r+extra}\n.ic V(n)=1\n"
        ".subckt leg q r=7\nR1 q n {r}\nD1 n $G_a d\n.ends\n.model d d\n.ends\n"
        ".subckt leg gnd params: r={3*r}\nR1 gnd 0 {r}\n.ends\n.model d d\n"
        ".save V(xu1:x1:n) Ix(XU1:p)");
    EXPECT_EQ(Flat(deck),
              "u1:x1:r1 in u1:x1:n | resistance 20\nu1:x1:d1 u1:x1:n $g_a [u1:d] |\n"
              "u1:r1 in vcc | resistance 7\nx2:r1 in 0 | resistance 3");
    EXPECT_EQ(deck.initialConditions.at(0).name, "u1:n");
    EXPECT_EQ(deck.saves, (Words{"v(u1:x1:n)", "ix(u1:p)"}));

    const SubcircuitCall& outer = deck.calls.at(0);
    // The call covers elements 0 to 2, and endElement is one past the last. Its terminal p touches
    // u1:x1:r1, element 0, and u1:r1, element 2.
    EXPECT_EQ(outer.endElement, 3u);
    EXPECT_EQ(deck.calls.at(1).parent, 0);
    ASSERT_EQ(outer.terminals.at(0).size(), 2u);
    EXPECT_EQ(outer.terminals[0][0].element, 0u);
    EXPECT_EQ(outer.terminals[0][1].element, 2u);
    EXPECT_EQ(ResultInstanceName("u1:r1"), "u1:R1");
    EXPECT_EQ(DisplayInstanceName("u1:r1"), "u1:r1");
}

TEST_F(Elements, ShortedPassivesAreRemovedButSourcesStay) {
    // L1 is shorted through its call, as both ports of X1 connect to a, and R1 because 0 and gnd
    // are the same node. Removed devices can still be asked for by name, in either case.
    const Deck deck = Read("X1 a a s\n.subckt s p q\nL1 p q 1\n.ends\nR1 0 gnd 1\nV1 a a 1");
    EXPECT_EQ(Flat(deck), "v1 a a | 1");
    EXPECT_TRUE(deck.IsShortedDevice("x1:l1") && deck.IsShortedDevice("R1"));
    EXPECT_FALSE(deck.IsShortedDevice("v1"));
}

TEST_F(Elements, TheLevelIsAWholeWordAndSelectsTheDevice) {
    // An nlevel must not be taken for the level: the first card still selects by 12, the second
    // has no level at all. Of two models with one name the later counts, here with level 49, and
    // an ako model inherits the level of its base.
    const std::pair<const char*, DeviceKind> cases[] = {
        {"M1 d g s b m\n.model m pmos level=12 nlevel=2", kEkv},
        {"M1 d g s b m\n.model m nmos(nlevel=2)", kMos1},
        {"M1 d g s b m\n.model m nmos\n.model m nmos(level {7*7})", kBsim3},
        {"M1 d g s b m\n.model m ako: base\n.model base nmos level=54", kBsim4},
        {"Q1 c b e m\n.model m pnp level=9", kVbic},
        {"D1 a k m\n.model m d level=2", kFowlerNordheimDiode},
        {"S1 a b c d m\n.model m sw level=2", kCurrentLimitSwitch},
    };
    for (const auto& [cards, kind] : cases) EXPECT_EQ(Read(cards).elements[0].kind, kind) << cards;
}

TEST_F(Elements, OnlyUsedModelsAreMadeAndAkoParametersComeFirst) {
    // Both transistors share one model. The base's parameters come first, so that the model's own
    // bf=2 follows the inherited 9, and the type is the model's pnp, not the base's npn. The
    // undefined name in the unused model does no harm.
    const Deck deck = Read(
        "Q1 c b e m\nQ2 c b e m\n.model m ako:base pnp(bf=2)\n.model base npn(is=1 level=1 bf=9)\n"
        ".model unused nmos level={nonsense}");
    ASSERT_EQ(deck.models.size(), 1u);
    EXPECT_EQ(deck.models[0].type, "pnp");
    EXPECT_EQ(Evaluated(deck.models[0].parameters.at(0)), "is 1 bf 9");
    EXPECT_EQ(Evaluated(deck.models[0].parameters.at(1)), "bf 2");
}

TEST_F(Elements, SizeChoosesTheBin) {
    // A length of 1000n lies on the border of both bins and gets n.2. M3 has no length and takes
    // defl, 2u, which still fits n.2 although it equals lmax. M4 fits no bin and keeps the bare
    // model name.
    const Deck deck = Read(
        "M1 d g s b n l=.5u w=1u\nM2 d g s b n l=1000n w=1u\nM3 d g s b n w=1u\nM4 d g s b n l=3u\n"
        ".model n.2 nmos lmin=1u lmax=2u\n.model n.1 nmos lmax=1u\n.options defl=2u");
    Words chosen;
    for (const DeckElement& element : deck.elements) chosen.push_back(element.model->name);
    EXPECT_EQ(chosen, (Words{"n.1", "n.2", "n.2", "n"}));
    EXPECT_EQ(heard, Words{"missing n: No bin of model \"n\" has this size"});
}

TEST_F(Elements, TheUserIsAskedOnceAboutAMissingModel) {
    Netlist netlist = Open(
        "Q1 c b e 0 2N9999 2\nQ2 c b e 2N9999\nM1 d g s b m\n.model m nmos level=77\n.temp 0 50");
    // Both temperature steps are expanded, and two transistors want 2N9999, yet each missing model
    // is asked about once. A level that is not known counts as missing too.
    netlist.Expand(0);
    EXPECT_EQ(Flat(netlist.Expand(1)),
              "q1 c b e 0 [2n9999] | area 2\nq2 c b e 0 [2n9999] |\nm1 d g s b [m] |");
    EXPECT_EQ(heard, (Words{"missing 2n9999", "missing m"}));
    EXPECT_TRUE(Logged("Unknown MOS level: 77\n    in ") && log.HasErrors());
    // When the user declines, the read is refused with an empty message. Here q exists, but an npn
    // model does not serve a diode.
    answer = false;
    EXPECT_EQ(Refusal("D1 a k q\n.model q npn"), "");
}

TEST_F(Elements, UnknownModelWordsAreLoggedButTolerancesAndBinLimitsAreNot) {
    const Deck deck = Read("D1 a k m\n.model m d(colour=red 5% dev/gauss 3 lmin=1u wmax 2u)");
    for (ParameterCursor cursor = deck.models[0].parameters[0].Cursor(); !cursor.AtEnd();) {
        cursor.IgnoreUnknownModelWord(cursor.Name(), log);
    }
    EXPECT_TRUE(logText.str().starts_with("Unrecognized parameter \"colour\" - ignored\n"));
    // The last occurrence is also at position 0, so colour is the one word that was logged.
    EXPECT_EQ(logText.str().rfind("Unrecognized"), 0u);
}

TEST_F(Elements, MarkedSubcircuitsWarnWhenUsed) {
    const std::string cards =
        "X1 a s\nX2 a s\n.subckt s p\n.mark preliminary\n.mark timedomain\n.ends\n"
        ".subckt unused p\n.mark preliminary\n.ends\n";
    // Two calls of s give one warning per read, and timedomain speaks up under .ac but not under
    // .tran. heard keeps the entries of both reads.
    Read(cards + ".tran 1");
    Read(cards + ".ac list 1");
    EXPECT_EQ(heard, (Words{"preliminary s", "preliminary s", "timedomain s .ac"}));
}

}  // namespace
}  // namespace vorna
