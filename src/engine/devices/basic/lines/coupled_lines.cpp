// Coupled lossy lines: n conductors over ground, with a delay and fitted matrices per mode.
//
// Where three poles per element cannot follow the line, or keep its resistance, it falls back on
// modes that do not change with frequency: those in which wave fronts travel, which separate L and
// C exactly, each a fitted single line. What of R and G still couples them, nothing in a symmetric
// pair, is lumped at the ends.
#include <algorithm>
#include <variant>

#include "engine/devices/basic/lines/coupled_line.h"
#include "engine/devices/basic/lines/lines.h"
#include "engine/devices/basic/lines/modal_line.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr size_t kMostConductors = 16;

/// Each matrix is given per length, as its upper triangle.
struct CplModel : ModelHead {
    std::vector<Real> r, l, g, c;
    Real length;
};

struct Cpl : InstanceOf<CplModel> {
    std::vector<Node> terminals;  ///< the near ends, then the far ends
    Given<Real> length;
    std::variant<CoupledLine, ModalLine> transient;
};

constexpr Param<CplModel> kModelParams[] = {
    {"r", &CplModel::r}, {"l", &CplModel::l},           {"g", &CplModel::g},
    {"c", &CplModel::c}, {"length", &CplModel::length}, {"cpl", Ignored::Flag},
};

constexpr Param<Cpl> kInstanceParams[] = {{"length", &Cpl::length}};

CoupledLineConstants ConstantsOf(const Cpl& line) {
    constexpr Real kLeastResistance = 1e-4;
    const CplModel& model = *line.model;
    const size_t conductors = line.terminals.size() / 2;
    const size_t count = conductors * (conductors + 1) / 2;
    const auto matrix = [&](const char* name, const std::vector<Real>& triangle) {
        if (triangle.size() != count) {
            FatalError("%s: Model \"%s\" must give %d values of %s for %d conductors.",
                       DisplayInstanceName(line.name), model.name, count, name, conductors);
        }
        return SquareMatrix::Symmetric(conductors, triangle);
    };

    if (model.r.empty()) {
        FatalError("Missing resistance per length of coupled transmission line model \"%s\"",
                   model.name);
    }
    const Real length = line.length.Or(model.length);
    if (!(length > 0))
        FatalError("%s: The length must be positive.", DisplayInstanceName(line.name));
    std::vector<Real> r = model.r;
    for (Real& value : r) value = std::max(value, kLeastResistance);
    return {matrix("R", r), matrix("L", model.l),
            model.g.empty() ? SquareMatrix(conductors) : matrix("G", model.g), matrix("C", model.c),
            length};
}

/// Each row takes a mode's voltage from the conductors' voltages, or its current from their
/// currents.
struct ModalBasis {
    SquareMatrix voltage, current;
};

/// First scales the voltages so that C becomes a multiple of the identity, then rotates them so
/// that L becomes diagonal.
ModalBasis BasisOf(const CoupledLineConstants& line) {
    const EigenSystem capacitance = JacobiEigen(line.c);
    const Real smallest = std::ranges::min(capacitance.values);
    if (!(smallest > 0))
        FatalError("The capacitance matrix of the multiconductor system is not positive definite.");
    const auto scaled = [&](Real power) {
        std::vector<Real> factors = capacitance.values;
        for (Real& factor : factors) factor = std::pow(factor / smallest, power);
        return SquareMatrix::Diagonal(factors) * capacitance.vectors;
    };

    // Among modes of equal speed any rotation serves L; a trace of R picks the one that serves R
    // too.
    const Real trace = 1e-6 * line.l.LargestMagnitude() / line.r.LargestMagnitude();
    const SquareMatrix rotation =
        JacobiEigen(line.l.Plus(trace, line.r).TransformedBy(scaled(0.5))).vectors;
    return {rotation * scaled(0.5), rotation * scaled(-0.5)};
}

/// Half of what a matrix per length has off its diagonal, for the whole line.
SquareMatrix LumpedAtOneEnd(SquareMatrix matrix, Real length) {
    for (size_t i = 0; i < matrix.Size(); ++i) matrix(i, i) = 0;
    return SquareMatrix(matrix.Size()).Plus(length / 2, matrix);
}

/// Whether conductors leak into each other, which the operating point leaves out.
bool HasMutualLeakage(const SquareMatrix& g) {
    for (size_t i = 0; i < g.Size(); ++i) {
        for (size_t k = 0; k < g.Size(); ++k) {
            if (i != k && g(i, k) != 0) return true;
        }
    }
    return false;
}

std::vector<LineMode> ModesOf(const CoupledLineConstants& line) {
    const ModalBasis basis = BasisOf(line);
    const SquareMatrix r = line.r.TransformedBy(basis.voltage),
                       l = line.l.TransformedBy(basis.voltage);
    const SquareMatrix g = line.g.TransformedBy(basis.current),
                       c = line.c.TransformedBy(basis.current);
    const SquareMatrix drop = LumpedAtOneEnd(r, line.length) * basis.current;
    const SquareMatrix leak = LumpedAtOneEnd(g, line.length) * basis.voltage;

    std::vector<LineMode> modes(r.Size());
    for (size_t p = 0; p < modes.size(); ++p) {
        if (!(l(p, p) > 0)) FatalError("A mode frequency is not positive.");
        const LineFit fit = FitLine({std::max<Real>(r(p, p), 0), l(p, p),
                                     std::max<Real>(g(p, p), 0), c(p, p), line.length});
        modes[p] = {.fit = fit, .leaks = HasMutualLeakage(line.g)};
        for (size_t k = 0; k < modes.size(); ++k) {
            modes[p].shares.push_back({.ofVoltage{basis.voltage(p, k), -leak(p, k)},
                                       .ofCurrent{-drop(p, k), basis.current(p, k)}});
        }
    }
    return modes;
}

std::vector<Conductor> ConductorsOf(Circuit& circuit, const Cpl& line,
                                    const CoupledLineConstants& matrices) {
    std::vector<Conductor> conductors(matrices.r.Size());
    for (size_t k = 0; k < conductors.size(); ++k) {
        conductors[k] = {
            .ends = {line.terminals[k], line.terminals[conductors.size() + k]},
            .branches = {circuit.MakeCurrentEquation(line.name, fmt::sprintf("branch1_%d", k)),
                         circuit.MakeCurrentEquation(line.name, fmt::sprintf("branch2_%d", k))},
            .resistance = matrices.r(k, k) * matrices.length,
            .leakage = matrices.g(k, k) * matrices.length};
    }
    return conductors;
}

class CoupledLinesDevice final : public Device<Cpl> {
public:
    CoupledLinesDevice() : Device(kInstanceParams, kModelParams) {}

    size_t MostTerminals() const override { return 2 * kMostConductors; }

    void SetTerminals(int index, std::span<const Node> nodes) override {
        Instances()[index].terminals.assign(nodes.begin(), nodes.end());
    }

    void Setup(Circuit& circuit) override {
        for (Cpl& line : Instances()) {
            const CoupledLineConstants constants = ConstantsOf(line);
            std::vector<Conductor> conductors = ConductorsOf(circuit, line, constants);
            if (const CoupledLineFit fit = FitCoupledLine(constants); fit.reproducesLine) {
                line.transient.emplace<CoupledLine>(circuit, line, std::move(conductors), fit);
            } else {
                line.transient.emplace<ModalLine>(circuit, line, std::move(conductors),
                                                  ModesOf(constants));
            }
        }
    }

    void Load(Circuit& circuit) override {
        for (Cpl& line : Instances())
            std::visit([&](auto& transient) { transient.Load(circuit); }, line.transient);
    }

    void Accept(Circuit& circuit) override {
        for (Cpl& line : Instances())
            std::visit([&](auto& transient) { transient.Accept(circuit); }, line.transient);
    }

    /// A step may reach the shortest mode delay. A delay too short to matter in this run bounds
    /// nothing in a line fitted per element: the part of the far end's present waves that it
    /// reaches goes into the matrix.
    void PrepareTransient(Circuit& circuit) override {
        for (const Cpl& line : Instances()) {
            const Real delay = std::visit(
                [](const auto& transient) { return transient.ShortestDelay(); }, line.transient);
            const bool takesShortDelays = std::holds_alternative<CoupledLine>(line.transient);
            if (!takesShortDelays || DelayMattersInRun(circuit, delay))
                circuit.maxStep = std::min(circuit.maxStep, delay);
        }
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeCoupledLinesDevice() {
    return std::make_unique<CoupledLinesDevice>();
}

}  // namespace vorna::VORNA_SOLVER
