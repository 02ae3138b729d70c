/// The piecewise linear waveform, and the clean-up of its table.
#pragma once

#include <string_view>
#include <vector>

#include "engine/devices/basic/sources/waveform.h"
#include "engine/devices/basic/table.h"

namespace vorna {
class RunLog;
}

namespace vorna::VORNA_SOLVER {

class PwlWaveform final : public Waveform {
public:
    /// `numbers` are time, value, time, value ... of the source `name`; an empty, incomplete or
    /// unordered list is fatal. Points inside a flat stretch are dropped, and listed in `log`
    /// unless that is null.
    PwlWaveform(std::string_view name, std::span<const Real> numbers, RunLog* log);

    Real ValueAt(Real time) const override { return table_.At(time).value; }
    Real NextCorner(Real time) const override;

    /// The time of the second point; infinity when there is only one.
    Real SecondTime() const;
    Real LastTime() const { return table_.Points().back().x; }

private:
    Table table_;
};

}  // namespace vorna::VORNA_SOLVER
