// The uniform RC line. Set-up replaces it by a ladder of ordinary devices, whose lumps grow
// geometrically from both ends towards the middle.
#include <numbers>

#include "base/numeric.h"
#include "engine/core/device/device.h"
#include "engine/devices/basic/lines/lines.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct RcLineModel : ModelHead {
    Real ratio;  ///< of each lump to the one before
    Real highestFrequency;
    Real resistance, capacitance;   ///< per length
    Given<Real> saturationCurrent;  ///< per length; makes the capacitors diodes
    Real diodeResistance;           ///< per length
};

struct RcLine : InstanceOf<RcLineModel> {
    Real length;
    // Left out, the number follows from the model's highest frequency.
    Given<Real> lumps;
};

// The saturation current has no default, as whether it was given decides between capacitors and
// diodes.
constexpr Param<RcLineModel> kModelParams[] = {
    {"k", &RcLineModel::ratio, 1.5},
    {"fmax", &RcLineModel::highestFrequency, 1e9},
    {"rperl", &RcLineModel::resistance, 1000},
    {"cperl", &RcLineModel::capacitance, 1e-15},
    {"isperl", &RcLineModel::saturationCurrent},
    {"rsperl", &RcLineModel::diodeResistance},
    {"urc", Ignored::Flag},
};

constexpr Param<RcLine> kInstanceParams[] = {{"l", &RcLine::length}, {"n", &RcLine::lumps}};

constexpr int kMostLumps = 10000;

// Grows with the logarithm of 2 pi f R C l^2; below 35 three lumps do. With 1000 and a ratio of
// 1.5 the count is ln(1000 / 9) / ln 1.5 = 11.6, which LumpCount cuts to 11.
Real AutomaticLumpCount(const RcLine& line) {
    const RcLineModel& model = *line.model;
    const Real normalized = 2 * std::numbers::pi * model.highestFrequency * model.resistance *
                            model.capacitance * Square(line.length);
    if (normalized < 35) return 3;
    return std::max<Real>(
        3, std::log(normalized * Square(1 - 1 / model.ratio)) / std::log(model.ratio));
}

int LumpCount(const RcLine& line) {
    const std::string name = DisplayInstanceName(line.name);
    // Written as a negation so that NaN is refused too. Both checks come before the count is
    // worked out, which divides by the logarithm of the ratio, zero for a ratio of 1.
    if (!(line.length > 0)) FatalError("%s: The length of an RC line must be positive.", name);
    if (!(line.model->ratio > 0) || line.model->ratio == 1) {
        FatalError("%s: K of an RC line must be positive and other than 1.", name);
    }
    const Real count = line.lumps.Or(AutomaticLumpCount(line));
    // A finite power keeps the sums in Ladder finite: a ratio of 10 with 10000 lumps is refused.
    // The range is tested before the fraction is dropped, so 0.5 is refused and 4.7 makes 4 lumps.
    if (!(count >= 1 && count <= kMostLumps && std::isfinite(std::pow(line.model->ratio, count)))) {
        FatalError("%s: An RC line can't be made of %g lumps.", name, count);
    }
    return static_cast<int>(count);
}

// Lump i has a series resistor and a shunt on each side, all ratio^(i-1) times those of lump 1. In
// the last lump the two sides meet at one node with a single shunt.
class Ladder {
public:
    Ladder(Circuit& circuit, const RcLine& line)
        : circuit_(circuit), line_(line), model_(*line.model), lumps_(LumpCount(line)) {
        const Real k = model_.ratio;
        // All shunts together must make up the whole length. With k = 2 and three lumps they are
        // in the proportion 1, 2, 4, 2, 1, so the first gets a tenth of it.
        const Real firstShunt = line.length * (k - 1) / (std::pow(k, lumps_ - 1) * (k + 1) - 2);
        // Here the middle lump counts twice as well, having two resistors: in the same example the
        // first is 1 / (2 (1 + 2 + 4)) = 1 / 14 of the total.
        firstResistance_ =
            model_.resistance * line.length * (k - 1) / (2 * std::pow(k, lumps_) - 2);
        firstCapacitance_ = model_.capacitance * firstShunt;
        resistorModel_ = &AddModel(DeviceKind::kResistor, "resmod", {});
        // The diodes share one model with the values of the first lump, and the area of each
        // instance scales them. Capacitors get their values one by one in AddShunt.
        shuntModel_ = !model_.saturationCurrent.given
                          ? &AddModel(DeviceKind::kCapacitor, "capmod", {})
                          : &AddModel(DeviceKind::kDiode, "diodemod",
                                      {{"cjo", firstCapacitance_},
                                       {"rs", lumps_ * line.length * model_.diodeResistance},
                                       {"is", model_.saturationCurrent * firstShunt}});
    }

    void Build() {
        Node left = line_.node[0];
        Node right = line_.node[1];
        Real scale = 1;
        for (int i = 1; i <= lumps_; ++i, scale *= model_.ratio) {
            const bool isMiddle = i == lumps_;
            const Node high = circuit_.MakeVoltageNode(line_.name, fmt::sprintf("hi%d", i));
            const Node low =
                isMiddle ? high : circuit_.MakeVoltageNode(line_.name, fmt::sprintf("lo%d", i));
            AddResistor(fmt::sprintf("rlo%d", i), {left, low}, scale);
            AddResistor(fmt::sprintf("rhi%d", i), {high, right}, scale);
            AddShunt(fmt::sprintf("lo%d", i), low, scale);
            // In the middle lump both names stand for one node, so a second shunt would exceed the
            // line's total.
            if (!isMiddle) AddShunt(fmt::sprintf("hi%d", i), high, scale);
            // The next lump goes between the inner nodes of this one. Three lumps give the chain
            // node 0, lo1, lo2, hi3, hi2, hi1, node 1.
            left = low;
            right = high;
        }
    }

private:
    struct Setting {
        std::string_view name;
        Real value;
    };

    static void Expect(ParamStatus status) {
        // Any other status is fatal, so the setting names used in this class must stay among the
        // parameters of the resistor, capacitor and diode.
        if (status != ParamStatus::Taken) FatalError("Trouble generating uniform RC line.");
    }

    ModelHead& AddModel(DeviceKind kind, const std::string& suffix,
                        std::initializer_list<Setting> settings) {
        DeviceDescriptor& device = circuit_.devices.Use(kind);
        // The line's name in front keeps the models of different lines apart.
        ModelHead& model = device.AddModel(line_.name + '#' + suffix);
        for (const Setting& setting : settings) {
            ParamValue value(setting.value, circuit_.log);
            Expect(device.SetModelParam(model, setting.name, value));
        }
        return model;
    }

    void Add(DeviceKind kind, ModelHead& model, const std::string& suffix, NodePair nodes,
             Setting setting) {
        const InstanceRef instance =
            circuit_.devices.CreateInstance(kind, model, line_.name + '#' + suffix);
        instance.device->SetTerminals(instance.index, std::array{nodes.positive, nodes.negative});
        ParamValue value(setting.value, circuit_.log);
        Expect(instance.device->SetInstanceParam(instance.index, setting.name, value));
    }

    void AddResistor(const std::string& suffix, NodePair nodes, Real scale) {
        Add(DeviceKind::kResistor, *resistorModel_, suffix, nodes,
            {"resistance", scale * firstResistance_});
    }

    void AddShunt(const std::string& place, Node node, Real scale) {
        const NodePair nodes{node, line_.node[2]};
        if (model_.saturationCurrent.given) {
            Add(DeviceKind::kDiode, *shuntModel_, 'd' + place, nodes, {"area", scale});
        } else {
            Add(DeviceKind::kCapacitor, *shuntModel_, 'c' + place, nodes,
                {"capacitance", scale * firstCapacitance_});
        }
    }

    Circuit& circuit_;
    const RcLine& line_;
    const RcLineModel& model_;
    int lumps_;
    Real firstResistance_;
    Real firstCapacitance_;
    ModelHead* resistorModel_;
    ModelHead* shuntModel_;
};

class UniformRcLineDevice final : public Device<RcLine> {
public:
    UniformRcLineDevice() : Device(kInstanceParams, kModelParams) {}

    void Setup(Circuit& circuit) override {
        // A ladder adds other kinds of device but no RC line, so it doesn't extend the list being
        // walked.
        for (const RcLine& line : Instances()) Ladder(circuit, line).Build();
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeUniformRcLineDevice() {
    return std::make_unique<UniformRcLineDevice>();
}

}  // namespace vorna::VORNA_SOLVER
