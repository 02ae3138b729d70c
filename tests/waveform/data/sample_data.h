/// Data sets and waveform files made from formulas.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "waveform/data/file/raw_writer.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/data/waveform_error.h"

namespace vorna {

using Values = std::vector<double>;

/// The first name is the abscissa's; the others are voltages or currents by their first letter.
inline RawHeader MakeHeader(std::string_view plot, const std::vector<std::string>& names,
                            RawFlags flags = {}) {
    RawHeader header{.title = "sample", .plotName = std::string(plot), .flags = flags};
    for (const std::string& name : names) {
        const char* quantity = name[0] == 'V' ? "voltage" : "device_current";
        header.variables.push_back({name, name.find('(') == kNotFound ? name : quantity});
    }
    return header;
}

/// The rows at `intervals` + 1 even abscissae, one after the other.
inline Values Sweep(double from, double to, int intervals,
                    const std::function<Values(double)>& row) {
    Values rows;
    for (int i = 0; i <= intervals; ++i) {
        const double x = from + (to - from) * i / intervals;
        rows.push_back(x);
        for (const double value : row(x)) rows.push_back(value);
    }
    return rows;
}

inline Values operator+(Values first, const Values& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline RawDataset MakeDataset(const RawHeader& header, const Values& rows) {
    RawDataset dataset(header);
    dataset.AppendRows(rows);
    return dataset;
}

inline std::filesystem::path WriteRows(const std::filesystem::path& path, const RawHeader& header,
                                       const Values& rows) {
    RawWriter writer(path, header);
    for (std::size_t i = 0; i < rows.size(); i += header.RowWidth()) {
        writer.WriteRow(std::span(rows).subspan(i, header.RowWidth()));
    }
    writer.Close();
    return path;
}

/// The imaginary part of the frequency, and the response of a low pass with a time constant of 1
/// ms.
inline Values LowPassRow(double frequency) {
    const std::complex<double> gain = 1.0 / std::complex(1.0, 2 * M_PI * frequency * 1e-3);
    return {0, gain.real(), gain.imag()};
}

/// The message of the `WaveformError` that the action throws.
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const WaveformError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace vorna
