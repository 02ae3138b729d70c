// The small-signal gain and the input and output impedances at DC.

#include "engine/core/analysis/analyses.h"
#include "engine/core/analysis/plots.h"
#include "engine/core/analysis/ports.h"
#include "engine/core/solver/operating_point.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// Stands for the impedance of an open circuit.
constexpr Real kOpenCircuit = 1e20;

Real ImpedanceOf(Real conductance) {
    return std::abs(conductance) > 1 / kOpenCircuit ? 1 / conductance : kOpenCircuit;
}

Real Response(Circuit& circuit, const PortVector& stimulus, const PortVector& reading) {
    stimulus.Drive(circuit.rhs);
    circuit.matrix.Solve(circuit.rhs);
    return reading.Read(circuit.rhs);
}

/// What a source sees. A branch current counts into the positive terminal, hence the sign.
Real ImpedanceAt(Circuit& circuit, const Port& source) {
    const PortVector stimulus = UnitStimulus(source);
    const Real response = Response(circuit, stimulus, stimulus);
    return source.kind == Port::Kind::VoltageSource ? ImpedanceOf(-response) : response;
}

/// Of a current output, that of the loop in which the current flows.
Real OutputImpedance(Circuit& circuit, const OutputPort& output) {
    if (output.device && output.device->kind != Port::Kind::Resistor) {
        return ImpedanceAt(circuit, *output.device);
    }
    const Real response = Response(circuit, output.reading, output.reading);
    return output.device ? ImpedanceOf(output.reading.scale - response) : response;
}

}  // namespace

void RunAnalysis(AnalysisJob& job, const TransferFunctionCard& card) {
    Circuit& circuit = job.circuit;
    job.step.Announce();
    const Port source = FindSource(circuit, card.source);
    const OutputPort output = FindOutput(circuit, card.output);
    SolveOperatingPoint(circuit, job.solver, job.progress, Mode::DcOp);
    job.solver.FactorDc();

    const OfferedVariable offers[] = {{{"Transfer_function", "transfer"}, Saved::Always},
                                      {{"Input_impedance", "impedance"}, Saved::Always},
                                      {{"Output_impedance", "impedance"}, Saved::Always}};
    const Real values[] = {Response(circuit, UnitStimulus(source), output.reading),
                           ImpedanceAt(circuit, source), OutputImpedance(circuit, output)};
    const SingleRow row = BeginSingleRow(job, kTransferFunctionPlot, offers);
    job.output.AddRow(row.abscissa, [&](size_t k) { return values[row.offers[k]]; });

    circuit.log.LogPrintf("\n       --- Transfer Function ---\n\n");
    for (size_t i = 0; i < std::size(offers); ++i) {
        const auto& variable = offers[i].variable;
        circuit.log.LogPrintf("%s:\t %g\t %s\n", variable.name, values[i], variable.quantity);
    }
}

}  // namespace vorna::VORNA_SOLVER
