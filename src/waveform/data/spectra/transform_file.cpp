/*
 * Runs a transform over chosen variables and writes the results as a new waveform file.
 * WriteTransformFile loads the variables, writes a header, then takes one step at a time: it calls
 * compute for each variable and lets WriteStep encode the rows. Header and rows use the same
 * ordered set of variables and the same flags, so the columns match what the header declares. Only
 * one step's results are held in memory.
 */
#include "waveform/data/spectra/transform_file.h"

#include <fmt/printf.h>

#include <algorithm>
#include <set>

#include "base/clock.h"
#include "base/file.h"
#include "base/path.h"
#include "waveform/data/file/header_text.h"
#include "waveform/data/file/row_layout.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

RawHeader HeaderOf(const RawHeader& source, const std::set<std::size_t>& variables,
                   const Transform& transform, bool ascii) {
    const std::string abscissa(transform.abscissaName);
    RawHeader header{
        .title = source.title + "(FFT)",
        .date = DateText(),
        .plotName = std::string(transform.plotName),
        .flags = {.complex = transform.complex, .stepped = source.flags.stepped, .ascii = ascii},
        .variables = {{abscissa, abscissa}},
    };
    for (const std::size_t variable : variables)
        header.variables.push_back(source.variables[variable]);
    return header;
}

void WriteStep(const std::vector<std::vector<ComplexValue>>& results, const Transform& transform,
               const RawFlags& flags, std::size_t rowNumber, SafeFile& file) {
    std::vector<double> row;
    // The abscissa goes through this as well, so in a complex file it gets an imaginary part of 0.
    // In a real file the imaginary parts of the results are dropped.
    const auto add = [&](ComplexValue value) {
        row.push_back(value.real());
        if (flags.complex) row.push_back(value.imag());
    };
    std::string bytes;
    // `indices` selects from results that start at k = 0, so compute must return at least
    // indices.end values. With indices from 1 the first row has abscissa 1 * spacing and holds
    // result[1].
    for (std::size_t k = transform.indices.first; k < transform.indices.end; ++k) {
        row.clear();
        add(k * transform.spacing);
        for (const std::vector<ComplexValue>& result : results) add(result[k]);
        bytes.clear();
        EncodeRow(flags, rowNumber++, row, bytes);
        file.Write(bytes);
    }
}

}  // namespace

std::size_t TransformRequest::SampleCount() const {
    // An exponent of 3 gives 256 samples and one of 30 gives 16777216. The count is thus a power
    // of two, and even, as WindowWeights requires.
    return std::size_t{1} << std::clamp(samplesExponent, kFewestSamplesExponent,
                                        kMostSamplesExponent);
}

fs::path WriteTransformFile(RawDataset& dataset, const TransformRequest& request,
                            const Transform& transform) {
    try {
        dataset.Load(request.variables);
    } catch (const WaveformError&) {
        throw WaveformError("Error loading data for FFT.");
    }
    // The set sorts and drops duplicates: a request for 3, 1, 3 gives the columns 1 and 3.
    const std::set<std::size_t> variables(request.variables.begin(), request.variables.end());
    const RawHeader header = HeaderOf(dataset.Header(), variables, transform, request.ascii);
    // Data without steps reports 0, but still has one block of rows to transform.
    const std::size_t stepCount = std::max<std::size_t>(dataset.CountSteps(), 1);
    const fs::path path = OutputPathBeside(dataset.Path(), transform.extension);
    try {
        SafeFile file(path);
        // The row count precedes the rows, so it must equal what the loop below writes.
        file.Write(FormatHeader(header, stepCount * transform.indices.size()));
        for (std::size_t step = 0; step < stepCount; ++step) {
            std::vector<std::vector<ComplexValue>> results;
            for (const std::size_t variable : variables) {
                if (request.showStatus)
                    request.showStatus("Doing DFFT on " + dataset.Variables()[variable].name);
                results.push_back(transform.compute(variable, dataset.StepRows(step)));
            }
            // Row numbers run on across steps: with 8192 rows in each, the third step starts at
            // row 16384.
            WriteStep(results, transform, header.flags, step * transform.indices.size(), file);
        }
        file.Commit();
    } catch (const FileError&) {
        throw WaveformError(fmt::sprintf("Trouble writing to FFT file:\n\n%s", path.native()));
    }
    return path;
}

}  // namespace vorna
