/*
 * Checks the fields of the current page and reports the first problem, as a message with a pointer
 * to the field at fault. Numbers are compared only where their value can be known: a brace
 * expression passes as positive. Lists have no control of their own, so problems in them point to
 * the command line, which the list checks of the DC page also read.
 */
#include "symbol/analysis/sim_command_check.h"

#include <fmt/printf.h>

#include "base/keywords.h"
#include "base/number_parse.h"
#include "symbol/analysis/command_tokens.h"

namespace vorna {
namespace {

using Problem = std::optional<SimCommandProblem>;

// Keeps the address of `field`, so pass a member of the checked fields and never a temporary.
// `AnalysisForms::EditOf` finds controls by such addresses.
Problem Blame(const std::string& field, std::string message) {
    return SimCommandProblem{std::move(message), &field};
}

Problem CheckPresent(const std::string& field, std::string message) {
    return TrimBlanks(field).empty() ? Blame(field, std::move(message)) : std::nullopt;
}

// Lives for one check and holds the fields by reference, so that the problems point into the
// caller's object.
class PageChecker {
public:
    PageChecker(const SimCommandFields& fields, Notation notation)
        : fields_(fields), notation_(notation) {}

    Problem CheckTransient() const {
        const TransientFields& times = fields_.transient;
        if (auto problem = CheckPositive(times.stopTime, "stop time")) return problem;
        const std::optional<double> stop = Value(times.stopTime);
        const std::optional<double> start = Value(times.startTime);
        // Both comparisons are skipped if either time is an expression, as neither order nor sign
        // is known then.
        if (stop && start && *start < 0) {
            return Blame(times.startTime, "Start time cannot be negative.");
        }
        // Equal times are refused as well, since nothing would be left to record.
        if (stop && start && *start >= *stop) {
            return Blame(times.startTime, "Start time cannot be later than the Stop time.");
        }
        // The timestep is optional, so a blank one passes.
        if (StartsLikeNumber(times.maxTimestep) && !MayBePositive(times.maxTimestep)) {
            return Blame(times.maxTimestep, "Maximum timestep size must be positive if specified.");
        }
        return std::nullopt;
    }

    Problem CheckFrequencySweep(const FrequencySweepFields& sweep) const {
        if (sweep.type == FrequencySweepFields::Type::List) return CheckList(sweep.listValues);
        const std::string points = "number of " + PointsPhrase(sweep.type);
        if (auto problem = CheckPositive(sweep.points, points)) return problem;
        if (auto problem = CheckPositive(sweep.start, "start frequency")) return problem;
        return CheckPositive(sweep.stop, "stop frequency");
    }

    Problem CheckDc() const {
        const std::string line = JoinDirectiveLines(fields_.Command());
        // Shared by all sources and shortened by each list. In "V1 list 1 2 V2 list 3", checking
        // V1 leaves " 2 V2 list 3", so V2 finds its own keyword. This relies on checking the
        // sources in the order of the command.
        std::string_view lists = line;
        bool hasSource = false;
        for (int index = 0; index < std::ssize(fields_.dc); ++index) {
            const DcSweepSource& source = fields_.dc[index];
            if (TrimBlanks(source.name).empty()) continue;
            hasSource = true;
            // A null field means no complaint.
            if (const auto [field, complaint] = DcComplaint(source, lists); field) {
                return SimCommandProblem{
                    fmt::sprintf("%s for source %s", complaint, TrimBlanks(source.name)), field,
                    index};
            }
        }
        return hasSource ? std::nullopt : Blame(fields_.dc[0].name, "Missing source.");
    }

    Problem CheckNoise() const {
        if (auto problem = CheckPresent(fields_.noise.output, "Missing output.")) return problem;
        if (auto problem = CheckPresent(fields_.noise.input, "Missing input.")) return problem;
        return CheckFrequencySweep(fields_.noise.sweep);
    }

    Problem CheckTransfer() const {
        if (auto problem = CheckPresent(fields_.transfer.output, "Missing output.")) return problem;
        return CheckPresent(fields_.transfer.source, "Missing source.");
    }

private:
    /// Nothing for an expression.
    std::optional<double> Value(std::string_view text) const {
        if (TrimLeadingBlanks(text).starts_with('{')) return std::nullopt;
        return ParseValueWithSuffix(text, notation_);
    }

    // An expression has no value here and counts as 1.
    bool MayBePositive(std::string_view text) const { return Value(text).value_or(1) > 0; }

    // `name` is a copy because it starts in lower case after "Missing" but needs a capital at the
    // front of the other message.
    Problem CheckPositive(const std::string& field, std::string name) const {
        if (!StartsLikeNumber(field)) return Blame(field, "Missing " + name + ".");
        name[0] = ToUpper(name[0]);
        return MayBePositive(field) ? std::nullopt : Blame(field, name + " must be positive.");
    }

    // Only the first value is looked at.
    Problem CheckList(std::string_view values) const {
        const std::string_view first = NextCommandToken(values);
        if (!StartsLikeNumber(first)) {
            return Blame(fields_.Command(), "Missing frequency points after \"list\"");
        }
        if (!MayBePositive(first)) return Blame(fields_.Command(), "Frequecy must be positive.");
        return std::nullopt;
    }

    /// `lists` is the command after the lists of the sources before this one.
    std::pair<const std::string*, const char*> DcComplaint(const DcSweepSource& source,
                                                           std::string_view& lists) const {
        if (source.type != DcSweepSource::Type::List) {
            // Only start and stop are required; the increment isn't checked.
            if (!StartsLikeNumber(source.start)) return {&source.start, "Missing starting value"};
            if (!StartsLikeNumber(source.stop)) return {&source.stop, "Missing ending value"};
            return {};
        }
        const std::size_t after = FindKeywordToken(lists, "list");
        if (after == kNotFound) return {&fields_.Command(), "Missing values after list"};
        lists.remove_prefix(after);
        // In "V1 list V2 0 5 1" the token after the keyword is "V2", so the list of V1 is reported
        // as bad.
        if (StartsLikeNumber(NextCommandToken(lists))) return {};
        return {&fields_.Command(), "Bad value after list"};
    }

    const SimCommandFields& fields_;
    Notation notation_;
};

}  // namespace

// The fields must already agree with the command, as the DC check uses both. The result points
// into `fields`, so it is valid only as long as they are.
std::optional<SimCommandProblem> CheckSimCommand(const SimCommandFields& fields,
                                                 Notation notation) {
    const PageChecker checker(fields, notation);
    switch (fields.page) {
        case AnalysisPage::Transient: return checker.CheckTransient();
        case AnalysisPage::Ac: return checker.CheckFrequencySweep(fields.ac);
        case AnalysisPage::Dc: return checker.CheckDc();
        case AnalysisPage::Noise: return checker.CheckNoise();
        case AnalysisPage::Transfer: return checker.CheckTransfer();
        case AnalysisPage::OperatingPoint: break;
    }
    return std::nullopt;
}

// A phrase for use inside a sentence: `CheckFrequencySweep` puts "number of " before it.
std::string PointsPhrase(FrequencySweepFields::Type type) {
    switch (type) {
        case FrequencySweepFields::Type::Octave: return "points per octave";
        case FrequencySweepFields::Type::Decade: return "points per decade";
        default: return "points";
    }
}

}  // namespace vorna
