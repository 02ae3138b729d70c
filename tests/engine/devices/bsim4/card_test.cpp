/*
 * Drives the transistor model through its test fixture: each test sets parameters on a model,
 * mostly by AddModel(), adds instances where it needs them, and usually runs
 * device->Setup(circuit) before it reads anything back. Setup() is where defaults are filled in,
 * selectors corrected, and inner nodes and state slots handed out, so expectations on those come
 * after it. The table tests call Renew() before each row, so that a row does not build on the
 * models and instances of the one before.
 */
#include <cmath>
#include <functional>

#include "tests/engine/devices/bsim4/bsim4_fixture.h"

namespace vorna::normal {
namespace {

using bsim::Bsim4Model;

// The bounds are exclusive: ndep of 1e20 is kept as given, while 1e21 is scaled by 1e-6 to 1e15.
// The rows for lndep and pnsd show that the length and product terms are scaled by the same factor
// as the base value. The name vtho is an alias that lands in vth0, and wvtho in its width term.
TEST_F(Bsim4Circuit, StoresParametersAsTheCardGivesThem) {
    const struct {
        const char* name;
        Real value;
        // A reader per row, because the values sit in different places: the parameter itself or
        // its length, width or product term. The fallback -1 in the vth0 rows differs from both
        // expected values, so it cannot pass for a stored one.
        std::function<Real(const Bsim4Model&)> stored;
        Real expected;
    } cases[] = {
        // Dopings above these bounds are taken as per cubic metre.
        {"ndep", 1e21, [](const Bsim4Model& m) { return *m.ndep; }, 1e15},
        {"ndep", 1e20, [](const Bsim4Model& m) { return *m.ndep; }, 1e20},
        {"lndep", 5e20, [](const Bsim4Model& m) { return *m.ndep.length; }, 5e14},
        {"ngate", 2e23, [](const Bsim4Model& m) { return *m.ngate; }, 2e17},
        {"ngate", 1e23, [](const Bsim4Model& m) { return *m.ngate; }, 1e23},
        {"pnsd", 3e23, [](const Bsim4Model& m) { return *m.nsd.product; }, 3e17},
        {"tnom", 27, [](const Bsim4Model& m) { return *m.tnom; }, 300.15},
        {"vtho", 0.5, [](const Bsim4Model& m) { return m.vth0.Or(-1); }, 0.5},
        {"wvtho", 0.02, [](const Bsim4Model& m) { return m.vth0.width.Or(-1); }, 0.02},
    };
    for (const auto& [name, value, stored, expected] : cases) {
        Renew();
        Bsim4Model& model = AddModel({{name, value}});
        AddInstance(model);
        device->Setup(circuit);
        // Compares within a few units in the last place, since scaling by 1e-6 or adding 273.15 to
        // 27 need not round to the very literal in the table.
        EXPECT_DOUBLE_EQ(stored(model), expected) << name << "=" << value;
    }
}

// Names may be accepted without having any effect, and that differs from being unknown. Parsing
// must also match whole names: vth00 is refused although vth0 exists, and so is lkvth00 with its
// prefix, while pku0 is taken.
TEST_F(Bsim4Circuit, TakesCatalogueValuesAndBinBoundsWithoutKeepingThem) {
    Bsim4Model& model = AddModel({});
    // A copy by value; a reference would follow the changes made below and the last comparison
    // would prove nothing.
    const Bsim4Model before = model;
    for (const char* name : {"lmin", "lmax", "wmin", "wmax", "vds", "ron", "qg"}) {
        EXPECT_EQ(SetModel(model, name, 1), ParamStatus::Taken) << name;
    }
    EXPECT_EQ(SetModel(model, "vth00", 1), ParamStatus::Unknown);
    EXPECT_EQ(SetModel(model, "pku0", 1), ParamStatus::Taken);
    EXPECT_EQ(SetModel(model, "lkvth00", 1), ParamStatus::Unknown);
    EXPECT_EQ(model.toxe.value, before.toxe.value);
}

// Flags act in card order and only when nonzero. For p, pmos=1 sets -1 and nmos=0 leaves it; for
// n, the later nmos=1 wins with 1. A lone pmos=0 leaves the default 1 and does not mark the type
// as given. The references are read after further AddModel() calls, so adding a model must not
// move earlier ones.
TEST_F(Bsim4Circuit, ChannelTypeFollowsTheLastFlagThatIsSet) {
    Bsim4Model& p = AddModel({{"pmos", 1}, {"nmos", 0}}, "p");
    Bsim4Model& n = AddModel({{"pmos", 1}, {"nmos", 1}}, "n");
    Bsim4Model& plain = AddModel({{"pmos", 0}}, "plain");
    device->Setup(circuit);
    EXPECT_EQ(p.type, -1);
    EXPECT_EQ(n.type, 1);
    EXPECT_EQ(plain.type, 1);
    EXPECT_FALSE(plain.type.given);
}

TEST_F(Bsim4Circuit, FillsInDefaultsFromWhatTheCardGives) {
    Bsim4Model& m = AddModel({{"pmos", 1},
                              {"mobmod", 1},
                              {"toxe", 2e-9},
                              {"lint", 1e-8},
                              {"ll", 1e-9},
                              {"wint", 5e-9},
                              {"drout", 0.7},
                              {"jss", 2e-4},
                              {"mjs", 0.4},
                              {"pbsws", 0.8},
                              {"xjbvs", 2},
                              {"ijthsrev", 0.2},
                              {"njts", 15},
                              {"dmcg", 1e-7}});
    // Must be set before Setup(), which copies it into tnom because the card gives none.
    circuit.nomTemp = 320;
    device->Setup(circuit);

    EXPECT_EQ(m.version, "4.4.0");
    EXPECT_EQ(m.tnom, 320);
    const std::pair<const char*, int> selectors[] = {
        {"mobmod", m.mobmod},     {"capmod", m.capmod},   {"diomod", m.diomod},
        {"permod", m.permod},     {"fnoimod", m.fnoimod}, {"binunit", m.binunit},
        {"paramchk", m.paramchk}, {"rdsmod", m.rdsmod},   {"rgatemod", m.rgatemod},
        {"geomod", m.geomod},     {"tnoimod", m.tnoimod}, {"trnqsmod", m.trnqsmod},
        {"igcmod", m.igcmod},     {"tempmod", m.tempmod}, {"rbodymod", m.rbodymod},
        {"acnqsmod", m.acnqsmod}, {"igbmod", m.igbmod},
    };
    // Selectors expected to be nonzero; a name missing here is expected to be 0. Of these, only
    // mobmod comes from the card.
    const std::map<std::string, int> ones = {{"mobmod", 1},  {"diomod", 1},  {"permod", 1},
                                             {"fnoimod", 1}, {"binunit", 1}, {"paramchk", 1},
                                             {"capmod", 2}};
    for (const auto& [name, value] : selectors) {
        EXPECT_EQ(value, ones.contains(name) ? ones.at(name) : 0) << name;
    }

    // The 2e-9 is the toxe of the card, so the logarithm is ln(201), about 5.303, and the result
    // about 1.166e-10. The constants need exactly these digits: a fuller value of pi would shift
    // the result by about 1e-10 relative, far more than EXPECT_DOUBLE_EQ allows.
    const Real fringe = 2 * 8.85418e-12 * 3.9 / 3.141592654 * std::log(1 + 4e-7 / 2e-9);
    // The fields are read as this table is built, so it has to stay below Setup().
    const std::pair<const char*, std::pair<Real, Real>> values[] = {
        // Copies of what the card gives.
        {"toxp", {m.toxp, 2e-9}},
        {"toxm", {m.toxm, 2e-9}},
        {"dsub", {m.dsub, 0.7}},
        {"dlc", {m.dlc, 1e-8}},
        {"dlcig", {m.dlcig, 1e-8}},
        {"llc", {m.llc, 1e-9}},
        {"dwc", {m.dwc, 5e-9}},
        {"dwj", {m.dwj, 5e-9}},
        {"dmci", {m.dmci, 1e-7}},
        {"jsd", {m.jsd, 2e-4}},
        {"mjd", {m.mjd, 0.4}},
        {"pbswd", {m.pbswd, 0.8}},
        {"pbswgs", {m.pbswgs, 0.8}},
        {"pbswgd", {m.pbswgd, 0.8}},
        {"xjbvd", {m.xjbvd, 2}},
        {"ijthdrev", {m.ijthdrev, 0.2}},
        {"cjswgd", {m.cjswgd, 5e-10}},
        {"cf", {m.cf, fringe}},
        // Those of a p-channel device, and of the mobility model 1.
        {"u0", {m.u0, 0.025}},
        {"eu", {m.eu, 1.0}},
        {"aigc", {m.aigc, 9.8e-3}},
        {"bigsd", {m.bigsd, 7.59e-4}},
        {"cigc", {m.cigc, 0.03}},
        {"noia", {m.noia, 6.188e40}},
        {"noib", {m.noib, 1.5e25}},
        {"ua", {m.ua, 1e-9}},
        {"uc", {m.uc, -0.0465}},
        {"uc1", {m.uc1, -0.056}},
    };
    for (const auto& [name, pair] : values) EXPECT_DOUBLE_EQ(pair.first, pair.second) << name;
    // Defaults count as not given.
    EXPECT_FALSE(m.toxp.given || m.dlc.given || m.jsd.given || m.u0.given || m.cf.given);
}

// An instance selector out of range falls back to the model's value, here 4 to 2, whereas a valid
// one overrides the model, as rbodymod 1 does. The log is matched as one unbroken piece, so the
// model's warnings must come directly before the instance's, with nothing between them.
TEST_F(Bsim4Circuit, CorrectsSelectorsOutOfRange) {
    Bsim4Model& model = AddModel({{"capmod", 5}, {"rgatemod", 2}, {"tempmod", -1}});
    const int index = AddInstance(model, {{"rgatemod", 4}, {"m", -2}, {"rbodymod", 1}});
    device->Setup(circuit);
    EXPECT_EQ(model.capmod, 2);
    EXPECT_EQ(model.tempmod, 0);
    EXPECT_EQ(Instance(index).rgatemod, 2);
    EXPECT_EQ(Instance(index).rbodymod, 1);
    EXPECT_EQ(Instance(index).m, 1);
    EXPECT_THAT(Log(),
                testing::HasSubstr("Warning: capMod has been set to its default value: 2.\n"
                                   "Warning: tempMod has been set to its default value: 0.\n"
                                   "Warning: rgateMod has been set to its global value 2.\n"));
}

TEST_F(Bsim4Circuit, GivesInnerNodesOnlyWhereTheyAreNeeded) {
    using bsim::Bsim4Node;
    // A sheet resistance alone makes no node: rsh=10 needs nrd=1 to split off the drain, and nrs=0
    // leaves the source joined. tnoimod=1 counts in a noise run but not in a transient one.
    const struct {
        AnalysisKind analysis;
        Params model, instance;
        std::vector<Bsim4Node> own;  ///< the inner nodes that are nodes of their own
    } cases[] = {
        {AnalysisKind::Transient, {}, {}, {}},
        // A small-signal run reads the drain current behind a resistance of its own.
        {AnalysisKind::Ac, {}, {}, {bsim::kDrainPrime}},
        {AnalysisKind::Noise, {{"tnoimod", 1}}, {}, {bsim::kDrainPrime, bsim::kSourcePrime}},
        {AnalysisKind::Transient, {{"tnoimod", 1}}, {}, {}},
        {AnalysisKind::Transient, {{"rsh", 10}}, {}, {}},
        {AnalysisKind::Transient, {{"rsh", 10}}, {{"nrd", 1}}, {bsim::kDrainPrime}},
        {AnalysisKind::Transient, {{"rsh", 10}}, {{"nrs", 0}}, {}},
        {AnalysisKind::Transient, {{"rdsmod", 1}}, {}, {bsim::kDrainPrime, bsim::kSourcePrime}},
        {AnalysisKind::Transient,
         {{"rsh", 10}, {"dmcg", 1e-7}},
         {{"rgeomod", 1}},
         {bsim::kDrainPrime, bsim::kSourcePrime}},
        {AnalysisKind::Transient, {{"rgatemod", 1}}, {}, {bsim::kGatePrime}},
        {AnalysisKind::Transient, {}, {{"rgatemod", 3}}, {bsim::kGatePrime, bsim::kMidgate}},
        {AnalysisKind::Transient,
         {{"rbodymod", 1}},
         {},
         {bsim::kDrainBody, bsim::kBodyPrime, bsim::kSourceBody}},
        {AnalysisKind::Transient, {{"rbodymod", 1}}, {{"rbodymod", 0}}, {}},
        {AnalysisKind::Transient, {{"trnqsmod", 1}}, {}, {bsim::kChargeNode}},
    };
    // The terminal whose node an inner node shares when it has none of its own. Entries are
    // indexed by inner - kDrainPrime, so they must keep the order of the enum up to kChargeNode,
    // which falls back to ground.
    constexpr Bsim4Node kTerminalOf[] = {bsim::kDrain, bsim::kGate, bsim::kGate, bsim::kSource,
                                         bsim::kBulk,  bsim::kBulk, bsim::kBulk, bsim::kGroundNode};
    for (int number = 0; const auto& [analysis, modelParams, instanceParams, own] : cases) {
        SCOPED_TRACE(testing::Message() << "case " << number++);
        Renew();
        // Has to precede Setup(), since the kind of analysis decides which nodes are made.
        circuit.analysis = analysis;
        const int index = AddInstance(AddModel(modelParams), instanceParams);
        device->Setup(circuit);
        const auto& nodes = Instance(index).nodes;
        for (int inner = bsim::kDrainPrime; inner <= bsim::kChargeNode; ++inner) {
            const Bsim4Node node = static_cast<Bsim4Node>(inner);
            const bool isOwn = std::ranges::find(own, node) != own.end();
            const Node stand = nodes[kTerminalOf[inner - bsim::kDrainPrime]];
            // Checks both directions: a listed node must differ from its terminal, and an unlisted
            // one must equal it, so a superfluous node fails as well.
            EXPECT_EQ(nodes[node] != stand, isOwn) << "inner node " << inner;
        }
    }
    // The substrate network is made in the order dbody, body', sbody.
    Renew();
    const int index = AddInstance(AddModel({{"rbodymod", 1}}));
    device->Setup(circuit);
    const auto& nodes = Instance(index).nodes;
    EXPECT_LT(nodes[bsim::kDrainBody], nodes[bsim::kBodyPrime]);
    EXPECT_LT(nodes[bsim::kBodyPrime], nodes[bsim::kSourceBody]);
}

// Three instances give two gaps, which shows a steady stride: with the first base at b, the others
// lie at b+29 and b+58. A change in the number of states per instance has to be followed here.
TEST_F(Bsim4Circuit, GivesEveryInstanceItsOwnStates) {
    Bsim4Model& model = AddModel({});
    for (int i = 0; i < 3; ++i) AddInstance(model);
    device->Setup(circuit);
    EXPECT_EQ(Instance(1).stateBase - Instance(0).stateBase, 29);
    EXPECT_EQ(Instance(2).stateBase - Instance(1).stateBase, 29);
}

}  // namespace
}  // namespace vorna::normal
