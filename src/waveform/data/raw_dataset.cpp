/*
 * Keeps one optional column per variable, where an empty one means not loaded, and derives the
 * sweep direction and the step starts from variable 0. The loaded columns have equal lengths: Load
 * reads as many rows as are in memory, and AppendRows extends each loaded column. After variable 0
 * grows, NoteNewRows must run, because the row count of complex data and the step queries rest on
 * what it records.
 */
#include "waveform/data/raw_dataset.h"

#include <algorithm>
#include <numeric>
#include <ranges>
#include <stdexcept>

#include <fmt/format.h>

#include "base/numeric.h"
#include "waveform/data/file/raw_reader.h"
#include "waveform/data/file/row_layout.h"
#include "waveform/data/interpolation.h"
#include "waveform/data/trace_names.h"

namespace vorna {
namespace {

/// `first` points at the variable's value in the first of the rows.
template <class T>
void AppendValues(std::vector<T>& values, const double* first, std::size_t width,
                  std::size_t rowCount) {
    for (std::size_t row = 0; row < rowCount; ++row) {
        const double* value = first + row * width;
        if constexpr (std::is_same_v<T, ComplexValue>) {
            values.emplace_back(value[0], value[1]);
        } else {
            values.push_back(static_cast<T>(value[0]));
        }
    }
}

}  // namespace

// IndexVariables comes first, as it sizes the columns that Clear then fills with empty ones.
RawDataset::RawDataset(RawHeader header) : header_(std::move(header)) {
    IndexVariables();
    Clear();
}

// The header is taken from the reader, so `reader_` must stay declared before `header_`: members
// are initialised in the order of their declaration.
RawDataset::RawDataset(const std::filesystem::path& path)
    : path_(path), reader_(std::make_unique<RawReader>(path)), header_(reader_->Header()) {
    IndexVariables();
    constexpr std::size_t kAbscissa[] = {0};
    columns_.front() = std::move(reader_->Read(kAbscissa).front());
    NoteNewRows();
}

// Defined here, where RawReader is complete; the header only declares it, and unique_ptr needs the
// whole type to delete it.
RawDataset::RawDataset(RawDataset&&) noexcept = default;
RawDataset& RawDataset::operator=(RawDataset&&) noexcept = default;
RawDataset::~RawDataset() = default;

void RawDataset::IndexVariables() {
    absoluteAbscissa_ = header_.HasAbsoluteAbscissa();
    columns_.resize(header_.variables.size());
    for (std::size_t index = 0; const RawVariable& variable : header_.variables) {
        storedNames_.emplace(variable.name, index++);
    }
}

std::optional<std::size_t> RawDataset::FindVariable(std::string_view name) const {
    // For each spelling a given name goes before a stored one, and the text as written goes before
    // its result form.
    for (const std::string& spelling : {std::string(name), ResultFormOfName(name)}) {
        if (const auto given = givenNames_.find(spelling); given != givenNames_.end()) {
            return given->second;
        }
        if (const auto stored = FindStoredVariable(spelling)) return stored;
    }
    return std::nullopt;
}

std::optional<std::size_t> RawDataset::FindStoredVariable(std::string_view name) const {
    const auto found = storedNames_.find(name);
    return found == storedNames_.end() ? std::nullopt : std::optional(found->second);
}

void RawDataset::RenameVariable(std::size_t variable, std::string name) {
    // The stored names stay untouched, which FindStoredVariable relies on. This line has to copy
    // the name before the next one moves it away.
    givenNames_[name] = variable;
    header_.variables.at(variable).name = std::move(name);
}

void RawDataset::Load(std::span<const std::size_t> variables) {
    std::vector<std::size_t> missing(variables.begin(), variables.end());
    std::erase_if(missing, [this](std::size_t variable) { return IsLoaded(variable); });
    // Also keeps a data set without a file from using its null reader, since there all columns are
    // filled.
    if (missing.empty()) return;
    std::ranges::sort(missing);
    // Each column is read once, in ascending order: a request for 3, 1, 3 reads 1 and 3.
    missing.erase(std::ranges::unique(missing).begin(), missing.end());

    // The file may have grown since, so the row count limits the new columns to the length of
    // those in memory.
    std::vector<Column> columns = reader_->Read(missing, RowCount());
    for (std::size_t i = 0; i < missing.size(); ++i) columns_[missing[i]] = std::move(columns[i]);
}

void RawDataset::LoadAll() {
    std::vector<std::size_t> all(columns_.size());
    std::iota(all.begin(), all.end(), 0);
    Load(all);
}

double RawDataset::ValueAt(std::size_t variable, std::size_t row) const {
    return ComplexValueAt(variable, row).real();
}

ComplexValue RawDataset::ComplexValueAt(std::size_t variable, std::size_t row) const {
    if (row >= RowCount()) {
        throw std::out_of_range(fmt::format("row {} of {} rows", row, RowCount()));
    }
    // Takes the sign off a marked time, which the column itself still holds.
    if (variable == 0) return AbscissaAt(row);
    return std::visit([row](const auto& values) { return ComplexValue(values[row]); },
                      Values(variable));
}

double RawDataset::Interpolate(std::size_t variable, std::size_t row, double x) const {
    // Only absolute abscissae can carry the marks of parabolas, so other data needs just straight
    // lines. The calls below get the abscissae with their signs, as the marks are in them.
    if (!absoluteAbscissa_ || variable == 0) return InterpolateComplex(variable, row, x).real();
    const Column& column = Values(variable);
    if (const auto* values = std::get_if<FloatColumn>(&column)) {
        return InterpolateFloatTrace(Abscissae(), *values, row, x);
    }
    return InterpolateDoubleTrace(Abscissae(), std::get<DoubleColumn>(column), row, x);
}

ComplexValue RawDataset::InterpolateComplex(std::size_t variable, std::size_t row, double x) const {
    const ComplexValue stored = ComplexValueAt(variable, row);
    // The last row of a step has no line to the next, which starts another sweep.
    if (row + 1 >= RowCount() || StartsStep(row + 1)) return stored;
    return InterpolateLinear(AbscissaAt(row), stored, AbscissaAt(row + 1),
                             ComplexValueAt(variable, row + 1), x);
}

void RawDataset::AppendRows(std::span<const double> rows) {
    const std::size_t width = header_.RowWidth();
    const std::size_t rowCount = rows.size() / width;
    // Set before the early return, so that after an empty append it equals the row count.
    rowCountBeforeAppend_ = RowCount();
    if (rowCount == 0) return;
    for (std::size_t variable = 0; variable < columns_.size(); ++variable) {
        if (!IsLoaded(variable)) continue;
        // Points into the first row: of complex data, variable 2 has its real part at 4 and its
        // imaginary part at 5. This needs at least one row, hence the return above.
        const double* first = &rows[IsComplex() ? 2 * variable : variable];
        std::visit([&](auto& values) { AppendValues(values, first, width, rowCount); },
                   *columns_[variable]);
    }
    NoteNewRows();
}

void RawDataset::Clear() {
    reader_.reset();
    for (std::size_t variable = 0; variable < columns_.size(); ++variable) {
        columns_[variable] = MakeColumn(header_.flags, variable);
    }
    frequencies_ = DoubleColumn();
    rowCountBeforeAppend_ = rowsNoted_ = 0;
    direction_ = 0;
    // Step 0 exists even without rows, so CountStepsBefore never goes below 0 and StepRows(0) is
    // an empty range.
    stepStarts_ = {0};
}

/// Brings the frequencies, the direction and the steps up to date with variable 0.
void RawDataset::NoteNewRows() {
    if (IsComplex()) {
        const std::span values(std::get<ComplexColumn>(*columns_.front()));
        // Only the new rows are added. This must come before RowCount is read below, as that
        // counts the frequencies when the data is complex.
        for (const ComplexValue& value : values.subspan(rowsNoted_)) {
            frequencies_.push_back(value.real());
        }
        direction_ = header_.flags.reverse ? -1 : 1;
    }
    const std::size_t rowCount = RowCount();
    // Row 0 is what the others are compared with and never starts a step by turning back, so the
    // scan begins at 1 at the earliest.
    for (std::size_t row = std::max<std::size_t>(rowsNoted_, 1); row < rowCount; ++row) {
        // Must be settled before StartsStep, which finds no turn while the direction is 0.
        // Abscissae 0, 1, 2, 0, 1 give +1 at row 1 and a step start at row 3, so the starts are 0
        // and 3.
        if (direction_ == 0) direction_ = CompareDoubles(AbscissaAt(row), AbscissaAt(0));
        if (StartsStep(row)) stepStarts_.push_back(row);
        // Unstepped data needs only the direction, so the rest of the rows need no look.
        if (direction_ != 0 && !header_.flags.stepped) break;
    }
    rowsNoted_ = rowCount;
}

bool RawDataset::StartsStep(std::size_t row) const {
    if (!header_.flags.stepped || row == 0) return false;
    const std::span<const double> x = Abscissae();
    // An abscissa that merely repeats gives 0 and stays in its step.
    return direction_ * (x[row] - x[row - 1]) < 0;
}

bool RawDataset::IsAxisAscending() const {
    return direction_ > 0 || RowCount() == 0;
}

std::size_t RawDataset::CountSteps() const {
    return header_.flags.stepped && RowCount() > 0 ? stepStarts_.size() : 0;
}

std::size_t RawDataset::CountStepsBefore(std::size_t row) const {
    // With starts 0 and 3, row 2 gives 1 - 1 = 0 and row 3 gives 2 - 1 = 1.
    return std::ranges::upper_bound(stepStarts_, row) - stepStarts_.begin() - 1;
}

RowRange RawDataset::StepRows(std::size_t step) const {
    return {stepStarts_.at(step),
            step + 1 < stepStarts_.size() ? stepStarts_[step + 1] : RowCount()};
}

std::size_t RawDataset::StepStartIndex(std::size_t row) const {
    return stepStarts_[CountStepsBefore(row)];
}

std::size_t RawDataset::StepEndIndex(std::size_t row) const {
    return RowCount() == 0 ? 0 : StepRows(CountStepsBefore(row)).end - 1;
}

std::size_t RawDataset::FindRow(RowRange rows, double x) const {
    const auto reached = [&](std::size_t row) { return direction_ * (AbscissaAt(row) - x) <= 0; };
    const auto later = std::views::iota(rows.first + 1, rows.end);
    return rows.first + (std::ranges::partition_point(later, reached) - later.begin());
}

void LoadNeededVariables(RawDataset& dataset, std::span<const std::size_t> variables,
                         const StatusSink& showStatus) {
    constexpr std::size_t kNamesShown = 3;
    std::vector<std::string> names;
    for (const std::size_t variable : variables) {
        if (!dataset.IsLoaded(variable)) names.push_back(dataset.Variables()[variable].name);
    }
    if (names.empty()) return;
    // Five missing variables are shown as the first three and "...", though all five are loaded.
    if (names.size() > kNamesShown) {
        names.resize(kNamesShown);
        names.push_back("...");
    }
    // The default sink is empty, and calling an empty std::function throws.
    if (showStatus) showStatus("Loading " + Join(names, ", "));
    dataset.Load(variables);
}

}  // namespace vorna
