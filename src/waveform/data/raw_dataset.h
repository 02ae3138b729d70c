/// One waveform file in memory. Only the abscissa is always there: other variables are read from
/// the file when they are asked for, and a running simulation can append rows.
#pragma once

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "base/text.h"
#include "waveform/data/column.h"
#include "waveform/data/raw_header.h"

namespace vorna {

class RawReader;

/// The rows `first` up to, but not including, `end`.
struct RowRange {
    std::size_t first = 0;
    std::size_t end = 0;

    std::size_t size() const { return end - first; }
    bool operator==(const RowRange&) const = default;
};

/// Belongs to one thread. Loading and appending invalidate spans into the values, but not compiled
/// expressions.
class RawDataset {
public:
    /// A data set without a file and without rows, in which every variable counts as loaded.
    explicit RawDataset(RawHeader header);

    /// Reads the header and the abscissa of the whole rows that the file holds now. The file stays
    /// open, so its later replacement by another does no harm. Throws `WaveformError`.
    explicit RawDataset(const std::filesystem::path& path);

    RawDataset(RawDataset&&) noexcept;
    RawDataset& operator=(RawDataset&&) noexcept;
    ~RawDataset();

    const std::filesystem::path& Path() const { return path_; }
    const RawHeader& Header() const { return header_; }
    bool IsComplex() const { return header_.flags.complex; }
    bool HasAbsoluteAbscissa() const { return absoluteAbscissa_; }

    // Variables.

    const std::vector<RawVariable>& Variables() const { return header_.variables; }
    /// Ignores case, and accepts the X of subcircuit calls: "V(XU1:n)" finds "V(u1:n)".
    std::optional<std::size_t> FindVariable(std::string_view name) const;
    /// By the name in the file, whatever has been renamed since.
    std::optional<std::size_t> FindStoredVariable(std::string_view name) const;
    /// The name in the file goes on finding the variable, unless another variable takes it.
    void RenameVariable(std::size_t variable, std::string name);

    bool IsLoaded(std::size_t variable) const { return columns_[variable].has_value(); }
    /// Reads those of the variables that are not in memory, in one pass. Throws `WaveformError`.
    void Load(std::span<const std::size_t> variables);
    void LoadAll();

    // Values. Asking for those of a variable that is not loaded is a programming error, and throws.

    std::size_t RowCount() const { return Abscissae().size(); }
    /// As stored, with the marks of parabolas; of complex data, the real part of variable 0.
    std::span<const double> Abscissae() const {
        return IsComplex() ? frequencies_ : std::get<DoubleColumn>(*columns_.front());
    }
    /// The true abscissa of a row.
    double AbscissaAt(std::size_t row) const {
        return absoluteAbscissa_ ? std::abs(Abscissae()[row]) : Abscissae()[row];
    }
    const Column& Values(std::size_t variable) const { return columns_.at(variable).value(); }
    /// Of complex data, the real part. A row beyond the data throws `std::out_of_range`.
    double ValueAt(std::size_t variable, std::size_t row) const;
    std::complex<double> ComplexValueAt(std::size_t variable, std::size_t row) const;
    /// The value of a real variable at `x`, which lies between this row and the next: on their line
    /// or parabola, or the stored value where the row ends its step.
    double Interpolate(std::size_t variable, std::size_t row, double x) const;
    /// The same on straight lines only, for complex data.
    std::complex<double> InterpolateComplex(std::size_t variable, std::size_t row, double x) const;
    /// Of some rows of one step, the last that the sweep reaches no later than `x`; else the first.
    std::size_t FindRow(RowRange rows, double x) const;

    // Live rows.

    /// Appends whole rows of `RawHeader::RowWidth` doubles. Variables that are not loaded are
    /// skipped, so the rows must already be in the file.
    void AppendRows(std::span<const double> rows);
    std::size_t RowCountBeforeAppend() const { return rowCountBeforeAppend_; }
    /// Frees all values and lets go of the file; the header stays.
    void Clear();

    // Steps. In stepped data one starts wherever the abscissa turns back.

    /// Whether the first abscissa that differs from the first row's is larger; true also without
    /// rows, and for complex data unless its header says "reverse".
    bool IsAxisAscending() const;
    /// Whether the abscissa of stepped data turns back at this row.
    bool StartsStep(std::size_t row) const;
    /// 0 when the data is not stepped or has no rows.
    std::size_t CountSteps() const;
    /// The step that holds the row, from 0.
    std::size_t CountStepsBefore(std::size_t row) const;
    /// Unstepped data has all its rows in step 0.
    RowRange StepRows(std::size_t step) const;
    std::size_t StepStartIndex(std::size_t row) const;
    /// The last row of the step that holds the row; 0 without rows.
    std::size_t StepEndIndex(std::size_t row) const;

private:
    void IndexVariables();
    void NoteNewRows();

    std::filesystem::path path_;
    std::unique_ptr<RawReader> reader_;
    RawHeader header_;
    bool absoluteAbscissa_ = false;
    NameMap<std::size_t> storedNames_;
    NameMap<std::size_t> givenNames_;
    std::vector<std::optional<Column>> columns_;
    DoubleColumn frequencies_;
    std::size_t rowCountBeforeAppend_ = 0;
    std::size_t rowsNoted_ = 0;
    int direction_ = 0;  ///< +1 or -1 once two abscissae have differed.
    std::vector<std::size_t> stepStarts_{0};
};

/// Receives the texts for a status line.
using StatusSink = std::function<void(const std::string& text)>;

/// `RawDataset::Load`, which first says what it is going to read, if anything.
void LoadNeededVariables(RawDataset& dataset, std::span<const std::size_t> variables,
                         const StatusSink& showStatus = {});

}  // namespace vorna
