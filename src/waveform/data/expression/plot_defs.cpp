/*
 * Keeps the parameters and functions that a user defines in a text file, and looks them up by
 * name. Read splits the file into cards and hands each to Define, which takes it apart with a
 * CardScanner. Bodies are stored as text; the compiler parses them at each use, so an error in a
 * body may show only then.
 */
#include "waveform/data/expression/plot_defs.h"

#include <fmt/printf.h>

#include "base/expression/parser.h"
#include "base/file.h"
#include "base/path.h"
#include "waveform/data/expression/card_scanner.h"

namespace vorna {
namespace {

constexpr std::string_view kCommentHeader =
    "* plot.defs: your own parameters and functions for the waveform viewer.\n"
    "* Whatever is defined here can be used in every plotted expression. For example:\n"
    "*\n"
    "* .param Rload=50ohm\n"
    "* .func dBm(x) {10*log10(mag(x)**2/Rload/1m)}\n";

const PlotDefinition* Find(const NameMap<PlotDefinition>& definitions, std::string_view name) {
    // The pointer leads into the map, so a later Read, which replaces both maps, leaves it
    // dangling.
    const auto found = definitions.find(name);
    return found == definitions.end() ? nullptr : &found->second;
}

std::vector<std::string> ReadArgumentNames(CardScanner& scanner) {
    std::vector<std::string> names;
    scanner.Expect("(");
    // The result of accepting a comma is ignored, so commas are optional: "(x, y)" and "(x y)"
    // name the same two arguments, and "()" none.
    while (!scanner.Accept(")")) {
        names.push_back(ToLower(scanner.Name()));
        scanner.Accept(",");
    }
    return names;
}

}  // namespace

void PlotDefsStore::Read(const std::filesystem::path& path) {
    *this = {};
    if (!FileExists(path)) return;
    const auto noteError = [this](std::string_view problem, std::string_view card) {
        if (errorText_.empty()) errorText_ = fmt::sprintf("%s in \"%s\"", problem, card);
    };
    try {
        for (const std::string& card : SplitCards(ReadFile(path))) {
            // Caught inside the loop, so that one faulty card doesn't keep those after it from
            // being defined.
            try {
                if (!Define(card)) noteError("Expected .param or .func", card);
            } catch (const SyntaxError& error) {
                noteError(error.what(), card);
            }
        }
    } catch (const FileError& error) {
        errorText_ = error.what();
    }
}

bool PlotDefsStore::Define(std::string_view card) {
    CardScanner scanner(card);
    const std::string command = scanner.DotCommand();
    if (command == "func") {
        const std::string name = scanner.Name();
        // The braces matter: they evaluate from left to right, so the argument names are read
        // before the body. Arguments in parentheses would have no fixed order.
        PlotDefinition function{ReadArgumentNames(scanner), scanner.Value()};
        scanner.ExpectEnd();
        DefineFunction(name, std::move(function));
        return true;
    }
    if (command != "param" && command != "params") return false;
    do {
        const std::string name = scanner.Name();
        // Each pair is stored before the next is read, so a card that fails at its third pair has
        // already defined two.
        parameters_[name] = {.body = scanner.Value()};
        scanner.Accept(",");
    } while (!scanner.AtEnd());
    return true;
}

void PlotDefsStore::DefineFunction(const std::string& name, PlotDefinition function) {
    functions_[name] = std::move(function);
}

const PlotDefinition* PlotDefsStore::FindParameter(std::string_view name) const {
    return Find(parameters_, name);
}

const PlotDefinition* PlotDefsStore::FindFunction(std::string_view name) const {
    return Find(functions_, name);
}

void CreateMissingPlotDefs(const std::filesystem::path& path) {
    if (!FileExists(path)) SaveFile(path, WithCrLf(kCommentHeader));
}

}  // namespace vorna
