/*
 * Writes traces as columns of text. ExportTraces refuses unusable requests before a file is
 * opened, then picks the Exporter for real or complex data. Constructing an Exporter builds the
 * trace expressions and loads the variables they need, so that Write can evaluate them row by row.
 * File trouble is turned into ExportFileError, while other WaveformErrors pass through unchanged.
 */
#include "waveform/data/spectra/trace_export.h"

#include <fmt/printf.h>

#include <numbers>

#include "base/encoding.h"
#include "base/file.h"
#include "base/path.h"
#include "waveform/data/interpolation.h"

namespace vorna {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kRowsPerParabola = 6;

// T is double for real data and ComplexValue for complex data. It decides which FormatValue
// overload the traces go through.
template <class T>
class Exporter {
public:
    Exporter(RawDataset& dataset, const ExportRequest& request)
        : dataset_(dataset), request_(request) {
        std::vector<std::size_t> variables;
        // The needs of all traces are gathered first, so that one Load serves them together.
        for (const std::string& text : request.traces) {
            const auto needed = traces_.emplace_back(text, dataset, request.options).Variables();
            variables.insert(variables.end(), needed.begin(), needed.end());
        }
        // The expressions are built outside this block, so an error in a trace's text keeps its
        // own message and only a failed load gets this one.
        try {
            dataset.Load(variables);
        } catch (const WaveformError&) {
            throw WaveformError("Error loading data for Extraction.");
        }
    }

    void Write(const StepTable& steps) const {
        SafeFile file(request_.path);
        file.Write(dataset_.IsComplex() ? "Freq." : dataset_.Variables().front().name);
        file.Write(fmt::format("\t{}{}", Join(request_.traces, "\t"), kLineEnd));
        // Data without steps reports a count of 0: its rows are written here without a heading,
        // and the loop below does nothing.
        if (dataset_.CountSteps() == 0) WriteRows(dataset_.StepRows(0), file);
        for (std::size_t step = 0; step < dataset_.CountSteps(); ++step) {
            if (!request_.IsStepExported(step)) continue;
            file.Write(fmt::sprintf("Step Information: %s%s",
                                    steps.FormatStepRow(step, request_.options.notation),
                                    kLineEnd));
            WriteRows(dataset_.StepRows(step), file);
        }
        // Reached only once all rows are written. An exception on the way skips it, which is how
        // an older file stays as it was.
        file.Commit();
    }

private:
    void WriteRows(RowRange rows, SafeFile& file) const {
        for (std::size_t row = rows.first; row < rows.end; ++row) {
            // The check for row > 0 keeps row - 1 below from wrapping round at the first row.
            const bool isMiddle = dataset_.HasAbsoluteAbscissa() && row > 0 &&
                                  ParabolaMiddle(dataset_.Abscissae(), row) == row;
            if (!isMiddle) {
                file.Write(FormatRow(row, dataset_.AbscissaAt(row)));
                continue;
            }
            const double start = dataset_.AbscissaAt(row - 1);
            const double end = dataset_.AbscissaAt(row + 1);
            // Divides the span into seven and writes the six inner points: from 0 to 7 us these
            // are 1, 2, ... 6 us. The ends are left to the neighbouring rows. The middle row's
            // number goes with each x, so the trace is evaluated from that row.
            for (int i = 1; i <= kRowsPerParabola; ++i) {
                file.Write(FormatRow(row, start + i * (end - start) / (kRowsPerParabola + 1)));
            }
        }
    }

    std::string FormatRow(std::size_t row, double x) const {
        std::string line = dataset_.IsComplex() ? fmt::format("{:.5e}", x) : FormatValue(x);
        for (const BasicWaveExpression<T>& trace : traces_) line += FormatValue(trace.At(row, x));
        return line.append(kLineEnd);
    }

    std::string FormatValue(double value) const {
        // The digits follow the precision of the data: 1/3 is written as 3.333333e-01 unless the
        // file holds doubles.
        return fmt::format("\t{:.{}e}", value, dataset_.Header().flags.doublePrecision ? 15 : 6);
    }

    std::string FormatValue(ComplexValue value) const {
        if (request_.format == ComplexExportFormat::Cartesian) {
            return fmt::format("\t{:.5e},{:.5e}", value.real(), value.imag());
        }
        // std::arg lies within -pi to pi, so the phase is written wrapped to -180 to 180 degrees.
        // A value of -1i gives 0 dB and -90.
        return fmt::format("\t({:.5e}dB,{:.5e}{})", DecibelsOf(std::abs(value)),
                           std::arg(value) * 180 / std::numbers::pi, kDegreeSign);
    }

    // Both are references, so an Exporter must not outlive the data set or the request;
    // ExportTraces uses it as a temporary.
    const RawDataset& dataset_;
    const ExportRequest& request_;
    std::vector<BasicWaveExpression<T>> traces_;
};

}  // namespace

void ExportTraces(RawDataset& dataset, const StepTable& steps, const ExportRequest& request) {
    if (request.traces.empty()) throw WaveformError("No data traces are selected for export.");
    if (request.path.empty()) throw WaveformError("A output file name must be specified.");
    if (IsSameFile(request.path, dataset.Path())) {
        throw WaveformError("The export would replace the waveform file itself.");
    }
    try {
        if (dataset.IsComplex()) {
            Exporter<ComplexValue>(dataset, request).Write(steps);
        } else {
            Exporter<double>(dataset, request).Write(steps);
        }
    } catch (const FileError& error) {
        // Only a failed creation is reported with the path; later failures keep the text of the
        // FileError.
        if (error.FailedAction() != FileError::Action::Create) throw ExportFileError(error.what());
        throw ExportFileError(fmt::sprintf("Trouble creating file: \"%s\"", request.path.native()));
    }
}

}  // namespace vorna
