/// What the FFT and the impulse response share: each transforms chosen variables, step by step,
/// into a new waveform file beside the data's.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "base/numeric.h"
#include "waveform/data/raw_dataset.h"

namespace vorna {

inline constexpr int kFewestSamplesExponent = 8;
inline constexpr int kMostSamplesExponent = 24;

struct TransformRequest {
    std::vector<std::size_t> variables;  ///< Written in the order of the data set's table.
    int samplesExponent = 14;            ///< Held within the limits above.
    bool ascii = false;
    StatusSink showStatus;

    std::size_t SampleCount() const;
};

/// The rows of each step have the abscissae k * spacing, for k in `indices`.
struct Transform {
    std::string_view extension;
    std::string_view plotName;
    std::string_view abscissaName;
    bool complex = false;
    double spacing = 0;
    RowRange indices;
    /// The values of one variable in one step, for every k from 0 up.
    std::function<std::vector<ComplexValue>(std::size_t variable, RowRange rows)> compute;
};

/// Returns the path of the file. Throws `WaveformError`, and then leaves an older file as it was.
std::filesystem::path WriteTransformFile(RawDataset& dataset, const TransformRequest& request,
                                         const Transform& transform);

}  // namespace vorna
