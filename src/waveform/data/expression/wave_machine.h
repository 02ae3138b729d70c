/// Runs the program of a waveform expression over a data set, one block of values at a time.
#pragma once

#include <span>
#include <vector>

#include "waveform/data/expression/wave_expression.h"
#include "waveform/data/expression/wave_program.h"

namespace vorna {

/// `T` is double or `ComplexValue`.
template <class T>
class WaveMachine {
public:
    /// `stack` is working memory, which the caller keeps to save allocations.
    WaveMachine(const WaveProgram& program, const RawDataset& dataset, std::vector<T>& stack);

    void RunRows(std::size_t firstRow, std::span<T> values);
    void RunPoints(std::span<const SamplePoint> points, std::span<T> values);

private:
    using Points = std::span<const SamplePoint>;

    /// `Places` is `RowRange` or `Points`, with at most a block of them.
    template <class Places>
    void RunBlock(const Places& places, T* results);

    void LoadVariable(std::size_t variable, RowRange rows, T* block) const;
    void LoadVariable(std::size_t variable, Points points, T* block) const;
    void LoadSlope(const WaveProgram& operand, RowRange rows, T* block) const;
    void LoadSlope(const WaveProgram& operand, Points points, T* block) const;

    const WaveProgram& program_;
    const RawDataset& dataset_;
    std::vector<T>& stack_;
};

extern template class WaveMachine<double>;
extern template class WaveMachine<ComplexValue>;

}  // namespace vorna
