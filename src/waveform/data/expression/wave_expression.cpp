/*
 * Joins a compiled program to its data set and evaluates it, and cuts texts into expressions. The
 * constructor compiles once; each evaluation then sets up a brief WaveMachine from the program,
 * the data and the object's own stack. Copies share the program, which doesn't change any more,
 * but not the stack. The functions at the end work on text alone, except FindExpressionError,
 * which compiles and keeps only the message.
 */
#include "waveform/data/expression/wave_expression.h"

#include <algorithm>

#include "base/expression/parser.h"
#include "waveform/data/expression/wave_compiler.h"
#include "waveform/data/expression/wave_machine.h"
#include "waveform/data/waveform_error.h"

namespace vorna {

template <class T>
BasicWaveExpression<T>::BasicWaveExpression(std::string_view text, const RawDataset& dataset,
                                            const ExpressionOptions& options)
    : dataset_(&dataset) {
    constexpr bool kComplex = std::is_same_v<T, ComplexValue>;
    // The reverse is allowed: a complex expression may be computed over real data.
    if (dataset.IsComplex() && !kComplex) {
        throw WaveformError("A real expression can't be computed from complex data.");
    }
    program_ = std::make_shared<WaveProgram>(CompileWaveProgram(text, dataset, options, kComplex));
}

template <class T>
std::string BasicWaveExpression<T>::UnitText() const {
    return FormatUnit(program_->unit);
}

template <class T>
QuantityKind BasicWaveExpression<T>::Kind() const {
    const bool noise = dataset_->Header().IsNoise();
    // Judged by the unit alone, so twice a voltage is still a voltage, but its square is Other. In
    // noise data the density is what has to match.
    for (const RawVariable& like : {RawVariable{"", "voltage"}, RawVariable{"", "current"}}) {
        if (program_->unit == UnitOfVariable(like, noise)) return like.Kind();
    }
    return QuantityKind::Other;
}

template <class T>
bool BasicWaveExpression<T>::IsRealValued() const {
    return program_->realValued;
}

template <class T>
std::span<const std::size_t> BasicWaveExpression<T>::Variables() const {
    return program_->variables;
}

template <class T>
void BasicWaveExpression<T>::Evaluate(std::size_t firstRow, std::span<T> values) const {
    // The call is const, yet it works in the mutable stack_, so two threads must not evaluate the
    // same object at once.
    WaveMachine<T>(*program_, *dataset_, stack_).RunRows(firstRow, values);
}

template <class T>
void BasicWaveExpression<T>::Evaluate(std::span<const SamplePoint> points,
                                      std::span<T> values) const {
    WaveMachine<T>(*program_, *dataset_, stack_).RunPoints(points, values);
}

template <class T>
T BasicWaveExpression<T>::At(std::size_t row) const {
    T value;
    Evaluate(row, {&value, 1});
    return value;
}

template <class T>
T BasicWaveExpression<T>::At(std::size_t row, double x) const {
    const SamplePoint point{row, x};
    T value;
    Evaluate({&point, 1}, {&value, 1});
    return value;
}

// The members are defined in this source file, so these two instantiations are what the extern
// declarations in the header link to; another type needs its own line in both places.
template class BasicWaveExpression<double>;
template class BasicWaveExpression<ComplexValue>;

std::optional<std::string> FindExpressionError(std::string_view text, const RawDataset& dataset,
                                               const ExpressionOptions& options) {
    try {
        // Takes the arithmetic that suits the data, so that the check for real or complex can't be
        // the reason for a failure.
        CompileWaveProgram(text, dataset, options, dataset.IsComplex());
        return std::nullopt;
    } catch (const WaveformError& error) {
        return error.what();
    }
}

std::size_t FindExpressionEnd(std::string_view text, std::size_t position) {
    // Only the extent matters, so whatever follows a name in parentheses may pass unread.
    const SyntaxOptions options{.isReferenceLabel = [](std::string_view) { return true; }};
    // Only the position, moved past the text that was read, is of use; the tree is dropped.
    ParseLeadingExpression(text, position, options);
    return position;
}

std::vector<std::string> SplitExpressionList(std::string_view text) {
    std::string list(TrimTrailingBlanks(text));
    // Swaps one character for one, so that offsets in the copy hold for the original.
    std::ranges::replace_if(
        list, [](char c) { return c == '\t' || c == ';'; }, ' ');

    std::vector<std::string> items;
    for (std::string_view rest = list; !TrimBlanks(rest).empty();) {
        // Stays at the full length if parsing throws, which makes the rest one item and ends the
        // loop. Otherwise "V(a) V(b)" gives lengths 4 and 5, the second with its blank.
        std::size_t length = rest.size();
        try {
            length = FindExpressionEnd(rest, 0);
        } catch (const SyntaxError&) {
            // Compiling the item will tell the user what is wrong with it.
        }
        items.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return items;
}

}  // namespace vorna
