/*
 * Classifies variables by their quantity and plots by their name and flags.
 */
#include "waveform/data/raw_header.h"

namespace vorna {

QuantityKind RawVariable::Kind() const {
    if (quantity == "voltage") return QuantityKind::Voltage;
    // The suffix covers both "device_current" and "subckt_current".
    if (quantity.ends_with("current")) return QuantityKind::Current;
    return QuantityKind::Other;
}

bool RawHeader::HasAbscissa() const {
    // Stepping gives even an operating point an abscissa.
    return flags.stepped || (plotName != kOperatingPointPlot && plotName != kTransferFunctionPlot);
}

bool RawHeader::HasAbsoluteAbscissa() const {
    return plotName == kTransientPlot && !flags.stepped && !flags.complex;
}

}  // namespace vorna
