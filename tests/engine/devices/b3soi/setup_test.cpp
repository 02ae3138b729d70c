/*
 * Builds model cards and instances, runs SetUp and checks what is then stored: converted units,
 * defaults, flags, node numbers and corrected modes. Parameters are taken when a card or instance
 * is added, whereas derived defaults and inner nodes are there only after SetUp, so most tests
 * read the model or instance afterwards. Warnings are collected in a log that several tests search
 * for exact text. Tests that go through a table call Renew for each row to begin with an empty
 * circuit.
 */
#include "tests/engine/devices/b3soi/b3soi_fixture.h"

namespace vorna::normal {
namespace {

using b3soi::B3soiInstance;
using b3soi::B3soiModel;
using b3soi::BodyTie;
using testing::HasSubstr;
using testing::Not;

TEST_F(B3soiCircuit, StoresParametersAsTheCardGivesThem) {
    // The card mixes units and spellings on purpose: densities per m³, a temperature in °C, and
    // the alternative names igmod and vtho, which must land in igbmod and vth0.
    B3soiModel& model = AddModel({{"nch", 1.7e23},
                                  {"lnch", 1e22},
                                  {"ngate", 5e25},
                                  {"tnom", 25},
                                  {"version", 3.2},
                                  {"igmod", 1},
                                  {"wxrcrg2", 0.5},
                                  {"vtho", 0.4},
                                  {"pmos", 1}});
    // Refused and Unknown are different answers: ddmod is recognised but turned down, while the
    // names below are not found. The prefixes l and w exist only for some parameters: lnch and
    // wxrcrg2 are accepted above, ltox is not.
    EXPECT_EQ(SetModel(model, "ddmod", 1), ParamStatus::Refused);
    for (const char* unknown : {"ltox", "lln0", "lversion", "wnmos", "m"}) {
        EXPECT_EQ(SetModel(model, unknown, 1), ParamStatus::Unknown) << unknown;
    }
    AddInstance(model, {"d", "g", "s", "e"});
    SetUp();
    // A density this large is read as per m³ and divided by 1e6: 1.7e23 becomes 1.7e17 per cm³,
    // and ngate goes from 5e25 to 5e19. The length coefficient lnch is not converted and stays
    // 1e22.
    EXPECT_DOUBLE_EQ(model.nch, 1.7e17);
    EXPECT_DOUBLE_EQ(model.nch.length, 1e22);
    EXPECT_DOUBLE_EQ(model.ngate, 5e19);
    // 25 °C is stored in kelvin as 25 + 273.15.
    EXPECT_DOUBLE_EQ(model.tnom, 298.15);
    EXPECT_DOUBLE_EQ(model.version, 3.2);
    EXPECT_EQ(model.igbmod, 1);
    EXPECT_DOUBLE_EQ(model.xrcrg2.width, 0.5);
    EXPECT_TRUE(model.xrcrg2.width.given);
    EXPECT_DOUBLE_EQ(model.vth0, 0.4);
    EXPECT_EQ(model.polarity, -1);
    EXPECT_DOUBLE_EQ(model.u0, 0.025) << "the p-channel default";
    EXPECT_DOUBLE_EQ(model.toxm, 1e-8);
    EXPECT_DOUBLE_EQ(model.xj, 1e-7) << "defaults to tsi";
}

TEST_F(B3soiCircuit, FillsInDefaultsOfTheCard) {
    B3soiModel& model = AddModel({});
    AddInstance(model, {"d", "g", "s", "e"});
    SetUp();
    EXPECT_DOUBLE_EQ(model.version, 2.0);
    EXPECT_EQ(model.capmod, 2);
    EXPECT_EQ(model.fnoimod, 1);
    EXPECT_DOUBLE_EQ(model.vth0, 0.7);
    EXPECT_DOUBLE_EQ(model.noia, 6.25e41);
    EXPECT_DOUBLE_EQ(model.uc, -4.65e-11);
    EXPECT_DOUBLE_EQ(model.dsub, 0.56);
    // Oxide capacitance per area for a thickness of 1e-8 m, 3.453e-3 F/m². The overlap default
    // below builds on it: 0.6 × 1e-7 × 3.453e-3 = 2.07e-10 F/m.
    EXPECT_DOUBLE_EQ(model.cox, 3.453133e-11 / 1e-8);
    // The fringing default grows with the logarithm of gate height over oxide thickness: ln(1 +
    // 40) = 3.71, which gives about 8.16e-11 F/m.
    EXPECT_DOUBLE_EQ(model.cf, 2.1983327441279408e-11 * std::log(1 + 4e-7 / 1e-8));
    EXPECT_DOUBLE_EQ(model.cgdo, 0.6 * 1e-7 * model.cox);
    const B3soiInstance& fet = Instance(0);
    EXPECT_DOUBLE_EQ(fet.l, 5e-6);
    EXPECT_DOUBLE_EQ(fet.nseg, 1);
    EXPECT_DOUBLE_EQ(fet.cth0, 1e-5);
}

TEST_F(B3soiCircuit, ReadsInitialConditionsAndFlags) {
    B3soiModel& model = AddModel({});
    const int index =
        AddInstance(model, {"d", "g", "s", "e"}, {{"off", 1}, {"tnodeout", 1}, {"ic", 1.5}});
    // Read without SetUp, so this covers only what adding the instance stores. A single value for
    // ic fills the first entry and leaves the next one marked as not given.
    const B3soiInstance& fet = Instance(index);
    EXPECT_DOUBLE_EQ(fet.ic.vds, 1.5) << "the first of the five is the drain's";
    EXPECT_FALSE(fet.ic.vgs.given);
    EXPECT_TRUE(fet.off);
    EXPECT_TRUE(fet.tnodeout.given);
}

TEST_F(B3soiCircuit, ArrangesBodyContactAndTemperatureNodesByTheirCount) {
    // One row for each way to read the node list. The fifth name is the body contact, unless
    // tnodeout says that the last name is the temperature; compare the second row with the sixth,
    // which both have five names. A resistive body separates contact and body into two nodes,
    // otherwise they are one.
    const struct {
        std::vector<std::string> nodes;
        bool tnodeout;
        bool resistive;
        BodyTie tie;
        bool floating;
        const char* contact;      ///< the node's name, "" for ground
        const char* body;         ///< "new" for a node of its own
        const char* temperature;  ///< with self-heating
    } cases[] = {
        {{"d", "g", "s", "e"}, false, false, BodyTie::None, true, "", "new", "new"},
        {{"d", "g", "s", "e", "p"}, false, false, BodyTie::Contact, false, "p", "p", "new"},
        {{"d", "g", "s", "e", "p"}, false, true, BodyTie::Resistor, false, "p", "new", "new"},
        {{"d", "g", "s", "e", "p", "b"}, false, true, BodyTie::Resistor, false, "p", "b", "new"},
        {{"d", "g", "s", "e", "p", "b", "t"}, false, true, BodyTie::Resistor, false, "p", "b", "t"},
        {{"d", "g", "s", "e", "t"}, true, false, BodyTie::None, true, "", "new", "t"},
        {{"d", "g", "s", "e", "p", "t"}, true, false, BodyTie::Contact, false, "p", "p", "t"},
        {{"d", "g", "s", "e", "p", "t"}, true, true, BodyTie::Resistor, false, "p", "new", "t"},
        {{"d", "g", "s", "e", "p", "b", "t"}, true, true, BodyTie::Resistor, false, "p", "b", "t"},
    };
    for (int i = 0; const auto& c : cases) {
        Renew();
        B3soiModel& model =
            AddModel({{"shmod", 1}, {"rth0", 1e-3}, {"rbody", c.resistive ? 1.0 : 0}});
        const int index = AddInstance(model, c.nodes);
        // The name must be set before SetUp, because inner nodes are named after the instance: the
        // third row looks for "case3#Body".
        Instance(index).name = "case" + std::to_string(++i);  // inner nodes of its own
        if (c.tnodeout) Instance(index).tnodeout.Give(1);
        SetUp();
        const B3soiInstance& fet = Instance(index);
        const std::string name = testing::PrintToString(c.nodes) + (c.tnodeout ? " tnodeout" : "");
        // Translates a table entry into a node number: "new" is looked up by the instance's name
        // and the suffix, an empty entry means ground, and any other is an outer name. A name that
        // is not found becomes -1, so the check fails instead of reading an empty result.
        const auto expect = [&](Node node, std::string_view expected, std::string_view suffix) {
            if (expected == "new") {
                EXPECT_EQ(node,
                          circuit.nodes.Find(fet.name + "#" + std::string(suffix)).value_or(-1))
                    << name;
                EXPECT_NE(node, kGround) << name;
            } else if (expected.empty()) {
                EXPECT_EQ(node, kGround) << name;
            } else {
                EXPECT_EQ(node, circuit.nodes.Find(expected).value_or(-1)) << name;
            }
        };
        EXPECT_EQ(fet.bodyTie, c.tie) << name;
        EXPECT_EQ(fet.floatingBody, c.floating) << name;
        // No row expects a new node for the contact, so its suffix is never used.
        expect(fet.nodes.bodyContact, c.contact, "");
        expect(fet.nodes.body, c.body, "Body");
        expect(fet.nodes.temperature, c.temperature, "Temp");
    }
}

TEST_F(B3soiCircuit, DropsTheBodyOfAFullyDepletedFilmAndTheTemperatureWithoutSelfHeating) {
    B3soiModel& model = AddModel({{"soimod", 2}});
    // The fifth node p would normally be a body contact; with soimod 2 both the contact and the
    // body must go to ground, and no tie may remain.
    const int depleted = AddInstance(model, {"d", "g", "s", "e", "p"});
    B3soiModel& cool = AddModel({{"rth0", 1e-3}}, "cool");
    const int tied = AddInstance(cool, {"d", "g", "s", "e", "t"});
    // tnodeout makes t the temperature node, yet with shmod left at 0 it is tied to ground,
    // although both t and rth0 were given.
    Instance(tied).tnodeout.Give(1);
    SetUp();
    EXPECT_EQ(Instance(depleted).nodes.body, kGround);
    EXPECT_EQ(Instance(depleted).nodes.bodyContact, kGround);
    EXPECT_EQ(Instance(depleted).bodyTie, BodyTie::None);
    EXPECT_EQ(Instance(tied).nodes.temperature, kGround) << "shmod is 0";
    EXPECT_EQ(Instance(tied).nodes.drainPrime, Instance(tied).nodes.drain) << "rsh is 0";
}

TEST_F(B3soiCircuit, GivesABodyTiedFromOutsideAResistanceOncePerModel) {
    B3soiModel& model = AddModel({});
    AddInstance(model, {"d", "g", "s", "e", "p", "b"});
    // The first instance raises the model's rbody from 0 to 1 with a warning; the second then
    // finds 1 and has nothing to report.
    AddInstance(model, {"d", "g", "s", "e", "p", "b2"});
    SetUp();
    EXPECT_DOUBLE_EQ(model.rbody, 1);
    const std::string log = Log();
    // Equal first and last positions mean at most one occurrence, but they are also equal when the
    // text is absent, so the check for its presence below is needed too.
    EXPECT_EQ(log.find("Warning: model parameter rbody=0!\n"),
              log.rfind("Warning: model parameter rbody=0!\n"));
    EXPECT_THAT(log, HasSubstr("Warning: model parameter rbody=0!\n"));
}

TEST_F(B3soiCircuit, PutsUnknownModesRight) {
    B3soiModel& model = AddModel({{"soimod", 7}, {"fnoimod", 4}});
    // The instance asks for a soimod that does not exist and falls back to the model's value,
    // itself just corrected from 7 to 0. Its rgatemod of 3 is valid and must survive, with midGate
    // and gatePrime apart from the outer gate.
    const int index = AddInstance(model, {"d", "g", "s", "e"}, {{"soimod", 9}, {"rgatemod", 3}});
    SetUp();
    EXPECT_EQ(model.soimod, 0);
    EXPECT_EQ(model.fnoimod, 1);
    EXPECT_EQ(Instance(index).soimod, 0);
    EXPECT_EQ(Instance(index).rgatemod, 3);
    EXPECT_NE(Instance(index).nodes.midGate, Instance(index).nodes.gate);
    EXPECT_NE(Instance(index).nodes.gatePrime, Instance(index).nodes.gate);
    // One string across three messages also fixes their order: the model is corrected before its
    // instance, which has to be so for the instance to inherit a valid value.
    EXPECT_THAT(Log(), HasSubstr("Warning: soiMod has been set to its default value: 0.\n"
                                 "Warning: fnoiMod has been set to default value:1.\n"
                                 "Warning: soiMod has been set to its global value 0.\n"));
    EXPECT_THAT(Log(), Not(HasSubstr("rshg")));
}

TEST_F(B3soiCircuit, ChoosesTheModeOfTheFilmFromItsDepletion) {
    // V = 0.8 - q nch tsi (1 + nlx / l) / 2 / Csi + vbsa, against vbs0pd 0 and vbs0fd 0.5.
    const struct {
        Real vbsa;
        int mode;
    } cases[] = {{0, 1}, {1, 2}, {-2, 0}};
    // The voltages are 0.0267, 1.0267 and -1.9733: between the two bounds gives mode 1, above 0.5
    // gives mode 2 and below 0 gives mode 0.
    for (const auto& [vbsa, mode] : cases) {
        Renew();
        // soimod 3 on the card leaves the choice to the device, so the result is read from the
        // instance. nlx 0 removes the dependence on length from the formula.
        B3soiModel& model = AddModel({{"soimod", 3}, {"nlx", 0}, {"nch", 1e17}, {"vbsa", vbsa}});
        // V = 0.8 - 1.60219e-13 1e17 1e-7 / 2 / 1.03594e-3 + vbsa = 0.0267 + vbsa.
        AddInstance(model, {"d", "g", "s", "e"});
        SetUp();
        EXPECT_EQ(Instance(0).soimod, mode) << vbsa;
    }
}

}  // namespace
}  // namespace vorna::normal
