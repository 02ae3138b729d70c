/*
 * Evaluates a compiled waveform expression over rows or arbitrary points of a data set. The
 * request is cut into blocks, and for each one the instructions run once on a stack whose elements
 * are whole blocks: loads and constants push one, calls replace their arguments with their result.
 * What remains at the bottom is copied out. A slope runs a second machine on its operand's own
 * program, since it needs values at rows beyond those asked for.
 */
#include "waveform/data/expression/wave_machine.h"

#include <algorithm>

#include "waveform/data/expression/slope.h"

namespace vorna {

template <class T>
WaveMachine<T>::WaveMachine(const WaveProgram& program, const RawDataset& dataset,
                            std::vector<T>& stack)
    : program_(program), dataset_(dataset), stack_(stack) {
    // Sized once here, as RunBlock does not check for overflow: stackDepth must cover the deepest
    // point of the program. The vector belongs to the caller and has to outlive the machine.
    stack_.resize(program.stackDepth * kWaveBlockSize);
}

template <class T>
void WaveMachine<T>::RunRows(std::size_t firstRow, std::span<T> values) {
    // With firstRow 100 and 600 values, the blocks cover rows 100 to 355, 356 to 611 and 612 to
    // 699.
    for (std::size_t done = 0; done < values.size(); done += kWaveBlockSize) {
        const std::size_t end = std::min(done + kWaveBlockSize, values.size());
        RunBlock(RowRange{firstRow + done, firstRow + end}, &values[done]);
    }
}

template <class T>
void WaveMachine<T>::RunPoints(std::span<const SamplePoint> points, std::span<T> values) {
    for (std::size_t done = 0; done < points.size(); done += kWaveBlockSize) {
        RunBlock(points.subspan(done, std::min(kWaveBlockSize, points.size() - done)),
                 &values[done]);
    }
}

template <class T>
template <class Places>
void WaveMachine<T>::RunBlock(const Places& places, T* results) {
    T* top = stack_.data();  // the first free block
    for (const WaveProgram::Instruction& instruction : program_.instructions) {
        if (const auto* call = std::get_if<WaveProgram::Call>(&instruction)) {
            // Steps back to the first argument, where the kernel leaves its result. For a + b, top
            // goes from two blocks to none, and the increment below makes it one. A short last
            // block changes only the count, not the distance between blocks.
            top -= call->arity * kWaveBlockSize;
            call->kernel(ArgumentBlocks<T>{top, call->arity, places.size()});
        } else if (const auto* load = std::get_if<WaveProgram::PushVariable>(&instruction)) {
            LoadVariable(load->variable, places, top);
        } else if (const auto* slope = std::get_if<WaveProgram::PushSlope>(&instruction)) {
            LoadSlope(program_.slopeOperands[slope->operand], places, top);
        } else {
            const ComplexValue constant = std::get<WaveProgram::PushConstant>(instruction).value;
            std::fill_n(top, places.size(), NarrowTo<T>(constant));
        }
        top += kWaveBlockSize;
    }
    std::copy_n(stack_.data(), places.size(), results);
}

template <class T>
void WaveMachine<T>::LoadVariable(std::size_t variable, RowRange rows, T* block) const {
    // Variable 0 is the abscissa, which AbscissaAt supplies; the others are read straight from
    // their columns.
    if (variable == 0) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            block[i] = dataset_.AbscissaAt(rows.first + i);
        return;
    }
    std::visit(
        [&](const auto& column) {
            std::ranges::transform(std::span(column).subspan(rows.first, rows.size()), block,
                                   [](ComplexValue value) { return NarrowTo<T>(value); });
        },
        dataset_.Values(variable));
}

template <class T>
void WaveMachine<T>::LoadVariable(std::size_t variable, Points points, T* block) const {
    for (const auto& [row, x] : points) {
        if (dataset_.IsComplex()) {
            *block++ = NarrowTo<T>(dataset_.InterpolateComplex(variable, row, x));
        } else {
            *block++ = dataset_.Interpolate(variable, row, x);
        }
    }
}

template <class T>
void WaveMachine<T>::LoadSlope(const WaveProgram& operand, RowRange rows, T* block) const {
    std::vector<SamplePoint> points;
    for (std::size_t row = rows.first; row < rows.end; ++row) {
        points.push_back({row, dataset_.AbscissaAt(row)});
    }
    LoadSlope(operand, points, block);
}

template <class T>
void WaveMachine<T>::LoadSlope(const WaveProgram& operand, Points points, T* block) const {
    std::vector<T> operandStack;
    // Needs a stack of its own, because stack_ still holds the pending blocks of the outer
    // expression.
    WaveMachine machine(operand, dataset_, operandStack);
    std::vector<T> values;
    while (!points.empty()) {
        // Points in neighbouring rows share one evaluation of the operand.
        const auto gap = std::ranges::adjacent_find(points, [](SamplePoint a, SamplePoint b) {
            // A step backwards ends a run too, so rows never decrease within one, and its front
            // and back are its lowest and highest rows. Rows 4, 4, 5, 9 give the runs 4, 4, 5 and
            // 9.
            return b.row != a.row && b.row != a.row + 1;
        });
        const Points run(points.begin(), gap == points.end() ? gap : gap + 1);
        // The subtraction is limited to the row itself, since an unsigned row would wrap around
        // below 0. The other end stops at the row count.
        const std::size_t first = run.front().row - std::min(run.front().row, kSlopeReach);
        values.resize(std::min(run.back().row + kSlopeReach + 1, dataset_.RowCount()) - first);
        machine.RunRows(first, values);
        for (const SamplePoint& point : run) {
            *block++ = SlopeAt(dataset_, first, std::span<const T>(values), point);
        }
        points = points.subspan(run.size());
    }
}

// The header declares both instantiations extern, so they have to be made here for other sources
// to link.
template class WaveMachine<double>;
template class WaveMachine<ComplexValue>;

}  // namespace vorna
