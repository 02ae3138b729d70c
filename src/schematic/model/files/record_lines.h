/// The lines that schematic files and symbol files have in common, read and written.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "schematic/model/records/attribute.h"

namespace vorna {

/// The kinds of record that a file can get wrong, in the order in which they are reported.
enum class RecordKind { Pin, Line, Rectangle, Circle, Arc, Wire, Flag, Symbol, Text, BusTap };

std::string_view RecordKindName(RecordKind kind);

/// One line of a file: a keyword, then fields that are taken from the front one by one.
class RecordLine {
public:
    explicit RecordLine(std::string_view line);

    /// True when the line begins with that keyword, in any case, and a blank.
    bool Is(std::string_view keyword) const;
    std::string_view Whole() const { return line_; }

    std::string_view Word();
    std::string EscapedWord();
    /// What is left, trimmed.
    std::string_view Rest() const;
    /// A coordinate, a size or the like; one too large to compute with counts as missing.
    int Number();
    Point Position();
    LineStyle OptionalLineStyle();

    /// False once a field has been asked for that was missing or malformed.
    bool IsSound() const { return sound_; }

private:
    std::string_view line_;
    std::string_view keyword_;
    std::string_view rest_;
    bool sound_ = true;
};

/// Collects records, and the kinds of those whose lines were malformed.
class RecordCollector {
public:
    /// Appends the record if its line was sound, and says so.
    template <class Record>
    bool Add(RecordKind kind, const RecordLine& line, Record record, std::vector<Record>& records) {
        if (line.IsSound()) {
            records.push_back(std::move(record));
        } else {
            malformed_.insert(kind);
        }
        return line.IsSound();
    }

    /// Reads a LINE, RECTANGLE, CIRCLE or ARC; false for any other line.
    bool ReadShape(RecordLine& line, Graphics& graphics);

    const std::set<RecordKind>& Malformed() const { return malformed_; }

private:
    std::set<RecordKind> malformed_;
};

/// The version that a "Version" line states, if it is one that can be read.
std::optional<int> ReadVersion(const RecordLine& line);

/// The fields of a TEXT line, with its text as it stands there.
SchematicText ReadTextFields(RecordLine& line);

struct NumberedWindow {
    int number;
    AttributeWindow window;
};

std::optional<NumberedWindow> ReadWindowFields(RecordLine& line);

/// True for "()", with any blanks in and around it.
bool IsEmptyParens(std::string_view value);
/// True for the values that stand for "none": empty, a comment, "()" and "_".
bool IsIgnoredAttributeValue(std::string_view value);

/// Builds the text of a file.
class RecordWriter {
public:
    /// Writes one line. Line breaks within the arguments become blanks.
    template <class... Arguments>
    void Line(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        Append(fmt::format(format, std::forward<Arguments>(arguments)...));
    }

    void Shapes(const Graphics& graphics);
    void Text(const SchematicText& text, std::string_view content);
    void Window(const Attribute& attribute);

    std::string TakeText() { return std::move(text_); }

private:
    void Append(std::string line);

    std::string text_;
};

}  // namespace vorna

/// Writes a point as its two coordinates.
template <>
struct fmt::formatter<vorna::Point> : fmt::formatter<std::string_view> {
    auto format(vorna::Point point, format_context& context) const {
        return fmt::format_to(context.out(), "{} {}", point.x, point.y);
    }
};
