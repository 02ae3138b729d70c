/// The lines of a sheet's SPICE directives: which ask for an analysis, which of those a run uses,
/// and which belong inside a subcircuit.
#pragma once

#include <string_view>
#include <vector>

#include "schematic/model/records/sheet.h"

namespace vorna {

enum class DirectiveAnalysis { None, Ac, Dc, Noise, Op, Tran, Tf };

/// Where a line begins. It stays valid until that text changes length.
struct DirectivePosition {
    std::size_t text = 0;  ///< Index into the sheet's texts.
    std::size_t offset = 0;

    friend bool operator==(DirectivePosition, DirectivePosition) = default;
};

struct DirectiveLine {
    DirectivePosition position;
    std::string_view text;  ///< A view into the sheet, without the line end.
};

/// The analysis that a line such as ".tran 1m", "..ac" or ",dc" asks for.
DirectiveAnalysis DirectiveAnalysisKind(std::string_view line);
/// The same, but lines that are commented out, such as ";tran" and "*.tran", count too.
DirectiveAnalysis CommentedAnalysisKind(std::string_view line);
bool IsOpDirective(std::string_view line);

/// True for models, parameters, includes and their kin, and for element lines.
bool IsSubcircuitLocalDirective(std::string_view line);

/// The offset of the next line that is not empty, or the length of the text.
std::size_t SkipToNextLine(std::string_view text, std::size_t offset);

/// The lines of one of the sheet's texts, and of all its directives; empty lines are left out.
std::vector<DirectiveLine> LinesOfText(const Sheet& sheet, std::size_t text);
std::vector<DirectiveLine> DirectiveLines(const Sheet& sheet);

/// Every analysis line, active or commented out.
std::vector<DirectiveLine> CollectAnalysisDirectives(const Sheet& sheet);
/// The active analyses other than ".op"; failing those, the first ".op".
std::vector<DirectiveLine> CollectRunAnalyses(const Sheet& sheet);

/// Replaces one line. Nothing happens unless the position lies in a directive.
void ReplaceDirectiveAt(Sheet& sheet, DirectivePosition position, std::string_view line);
/// Writes ';' over the first character of the line and of its continuations; nothing moves.
void CommentOutDirectiveAt(Sheet& sheet, DirectivePosition position);

}  // namespace vorna
