/// The impedance of a ferrite bead: an inductance with its series resistance, shunted by a
/// capacitance and a resistance.
#pragma once

#include <optional>

#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

struct BeadCircuit {
    double inductance = 0;
    double seriesResistance = 0;
    double parallelResistance = 0;  ///< 0 means none.
    double parallelCapacitance = 0;

    static BeadCircuit Of(const PartRecord& bead);
};

struct BeadPeak {
    std::optional<double> impedance;  ///< Nothing when the impedance grows without bound.
    std::optional<double> frequency;  ///< In hertz; nothing when there is no resonance.
};

/// The magnitude in ohms at an angular frequency.
double BeadImpedanceAt(const BeadCircuit& bead, double omega);

/// The figure by which beads are sold.
double BeadImpedanceAt100MHz(const BeadCircuit& bead);

/// Climbs from omega by the factor 1 + step, upwards and then downwards, while the impedance
/// rises. Gives up after about a hundred steps, however far the peak lies.
double ClimbToImpedancePeak(const BeadCircuit& bead, double omega, double step);

BeadPeak BeadPeakImpedance(const BeadCircuit& bead);

// Comparators for SortArray: ascending, and beads that lack the figure last.

int CompareBeadsAt100MHz(const PartRecord& a, const PartRecord& b);
int CompareBeadsByPeakImpedance(const PartRecord& a, const PartRecord& b);
int CompareBeadsByPeakFrequency(const PartRecord& a, const PartRecord& b);

}  // namespace vorna
