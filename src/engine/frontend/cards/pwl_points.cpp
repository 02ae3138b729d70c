/*
 * Turns the words of a PWL source into one flat list of times and values. A first pass over a copy
 * of the cursor finds the scale factors; then `ReadList` collects numbers, files and repeats,
 * calling itself through `ReadRepeat` for nested ones. The factors are applied once, to the
 * finished list. Until then the points are unscaled, with times at even indices and values at odd
 * ones.
 */
#include "engine/frontend/cards/pwl_points.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "base/encoding.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/parameter_cursor.h"
#include "engine/frontend/reader/file_reader.h"

namespace vorna {
namespace {

constexpr std::size_t kMaxValues = 20'000'000;
constexpr int kMaxRepeatDepth = 20;
/// Where one repetition ends on another value than the next begins with, the jump takes this
/// fraction of the first interval.
constexpr double kJumpFraction = 1e-6;

class PwlReader {
public:
    explicit PwlReader(ParameterCursor& cursor) : cursor_(cursor) {}

    std::vector<double> Read() {
        // A scale factor may stand anywhere, and "forever" needs it before the points are made.
        for (ParameterCursor ahead = cursor_; !ahead.AtEnd();) {
            if (!AcceptScaleFactor(ahead)) ahead.Name();
        }
        std::vector<double> points = ReadList(0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i] *= i % 2 == 0 ? timeScale_ : valueScale_;
        }
        return points;
    }

private:
    // Stops in front of the first word that it doesn't know, so a nested list leaves "endrepeat"
    // for `ReadRepeat` to take. Each list is built apart from the outer one, so a "+t" at the
    // start of a repeat counts from 0.
    std::vector<double> ReadList(int depth) {
        std::vector<double> points;
        while (true) {
            if (cursor_.AtNumber()) {
                ReadNumber(cursor_, points);
            } else if (cursor_.Accept("file")) {
                ReadPointFile(points);
            } else if (cursor_.Accept("repeat")) {
                ReadRepeat(points, depth + 1);
            } else if (!AcceptScaleFactor(cursor_)) {
                return points;
            }
        }
    }

    bool AcceptScaleFactor(ParameterCursor& cursor) {
        if (cursor.Accept("time_scale_factor")) {
            timeScale_ = cursor.Number();
            if (timeScale_ <= 0) cursor.Fail("The time scale factor must be positive");
            return true;
        }
        if (!cursor.Accept("value_scale_factor")) return false;
        valueScale_ = cursor.Number();
        return true;
    }

    static double LastTime(const std::vector<double>& points) {
        return points.size() < 2 ? 0 : points[points.size() - 2];
    }

    static void ReadNumber(ParameterCursor& cursor, std::vector<double>& points) {
        // The sign has to be looked at before `Number` takes it. After 0 0 1 5 the word "+2" gives
        // the time 3, but where a value is due a plus is just a sign.
        const bool relativeTime = points.size() % 2 == 0 && cursor.Rest().starts_with('+');
        points.push_back(cursor.Number() + (relativeTime ? LastTime(points) : 0));
    }

    void ReadPointFile(std::vector<double>& points) {
        const Scope& scope = cursor_.CardScope();
        const std::string name = cursor_.Text();
        const auto path = FindNamedFile(name, cursor_.Card(), *scope.Context().definition, false);
        if (!path) cursor_.Fail(fmt::format("Could not open PWL file \"{}\"", name));
        std::string content;
        try {
            content = NormalizeMicroSigns(ReadFile(*path));
        } catch (const FileError& error) {
            cursor_.Fail(error.what());
        }
        const NetlistSource source{path->string()};
        // Each line of the file acts as a card of its own, so that a failure points to the file
        // and the line in it. A pair may run across lines, since the numbers all go to the same
        // list.
        NetlistCard line{.source = &source, .text = {}};
        for (const std::string_view text : SplitLines(content)) {
            ++line.line;
            line.text = text.substr(0, text.find_first_of(";#"));
            ParameterCursor numbers(line.text, line, scope);
            if (numbers.Rest().starts_with('*')) continue;
            while (numbers.AtNumber()) ReadNumber(numbers, points);
            numbers.ExpectEnd();
        }
    }

    /// The times of the repeated points count from the point before them.
    void ReadRepeat(std::vector<double>& points, int depth) {
        if (depth > kMaxRepeatDepth) cursor_.Fail("Repeats are nested too deeply");
        std::optional<double> count;
        if (!cursor_.Accept("forever")) {
            cursor_.Accept("for");
            count = cursor_.Integer();
        }
        const std::vector<double> pattern = ReadList(depth);
        if (!cursor_.Accept("endrepeat")) cursor_.Fail("Missing \"endrepeat\"");
        const double start = LastTime(points), period = LastTime(pattern);
        // The period divides below, so it must be positive. This also refuses an empty pattern,
        // whose last time is 0.
        if (points.size() % 2 != 0 || pattern.size() % 2 != 0 || period <= 0) {
            cursor_.Fail("A repeat needs time,value pairs that end at a positive time");
        }
        if (!count) {
            // The points are still unscaled, so the stop time is brought to their scale. With a
            // stop of 10, a start of 1 and a period of 2, ceil(4.5) gives 5 passes; a start beyond
            // the stop still gets one.
            const double stop = cursor_.CardScope().Context().stopTime / timeScale_;
            count = std::max(1.0, std::ceil((stop - start) / period));
        }
        // Summed in floating point, so that a huge count can't wrap round before the comparison.
        if (points.size() + *count * pattern.size() > kMaxValues) {
            cursor_.Fail("The PWL source has too many points");
        }
        for (int pass = 0; pass < *count; ++pass) {
            AppendPattern(points, pattern, start + pass * period);
        }
    }

    static void AppendPattern(std::vector<double>& points, const std::vector<double>& pattern,
                              double start) {
        for (std::size_t i = 0; i < pattern.size(); i += 2) {
            double time = pattern[i];
            // A pattern that begins at 0 falls on the time of the last point. With the same value
            // it would only repeat that point, so it is dropped; otherwise it moves slightly
            // later. Repeating 0 0 1 5 twice gives 0 0, 1 5, 1.000001 0, 2 5. The positive period
            // guarantees a second pair, so `pattern[2]` exists.
            if (i == 0 && time == 0 && !points.empty()) {
                if (pattern[1] == points.back()) continue;
                time = kJumpFraction * pattern[2];
            }
            points.insert(points.end(), {start + time, pattern[i + 1]});
        }
    }

    ParameterCursor& cursor_;
    double timeScale_ = 1;
    double valueScale_ = 1;
};

}  // namespace

std::vector<double> ReadPwlPoints(ParameterCursor& cursor) {
    return PwlReader(cursor).Read();
}

}  // namespace vorna
