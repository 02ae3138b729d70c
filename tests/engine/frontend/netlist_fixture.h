/// Reads netlists that a test writes into a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/netlist.h"
#include "engine/frontend/run_log.h"
#include "tests/support/scratch_directory.h"

namespace vorna {

// Turns card text into a Deck and the Deck into plain strings, so that a test can compare whole
// netlists at once. Cards go to deck.cir in the scratch directory and through a Netlist, for which
// the fixture itself is the host. Its callbacks write what they are told into `heard` and return
// preset answers. Settings must be changed before Open or Read, which hand them to the Netlist.
class NetlistTest : public testing::Test, public FrontEndHost {
protected:
    Netlist Open(const std::string& cards) {
        return Netlist(files.Write("deck.cir", "title\n" + cards), settings, *this, log);
    }

    // The Netlist is a temporary, gone before the caller uses the Deck, so a Deck must not depend
    // on it staying alive.
    Deck Read(const std::string& cards) { return Open(cards).Expand(); }

    /// The message with which the netlist is refused, once every element's first value is read.
    std::string Refusal(const std::string& cards) {
        try {
            const Deck deck = Read(cards);
            for (const DeckElement& element : deck.elements) {
                ParameterCursor cursor = element.parameters.Cursor();
                // Evaluating here, inside the try, also catches errors that are thrown only when a
                // value is asked for.
                if (cursor.Accept("resistance")) cursor.Number();
                if (cursor.Accept("v")) cursor.Expression();
                if (cursor.Accept("pwl")) cursor.PwlPoints();
            }
        } catch (const EngineError& error) {
            return error.what();
        }
        return "(accepted)";
    }

    /// The words of a list, with every number evaluated.
    static std::string Evaluated(const ParameterList& list) {
        std::vector<std::string> words;
        for (ParameterCursor cursor = list.Cursor(); !cursor.AtEnd();) {
            // Either call must move the cursor on, or the loop would never reach the end.
            words.push_back(cursor.AtNumber() ? fmt::sprintf("%g", cursor.Number())
                                              : cursor.Name());
        }
        return Join(words, " ");
    }

    /// "name nodes [model] | parameters" of each element, on a line of its own.
    static std::string Flat(const Deck& deck) {
        std::vector<std::string> lines;
        for (const DeckElement& element : deck.elements) {
            const std::string line =
                fmt::format("{} {}{} | {}", element.name, Join(element.nodes, " "),
                            element.model ? " [" + element.model->name + "]" : "",
                            Evaluated(element.parameters));
            lines.emplace_back(TrimBlanks(line));
        }
        return Join(lines, "\n");
    }

    std::optional<std::filesystem::path> DownloadIncludeUrl(const std::string& name,
                                                            const std::filesystem::path& directory,
                                                            RunLog&) override {
        heard.push_back("download " + name);
        // Nothing is fetched: a test that wants contents writes downloaded.lib itself beforehand.
        return directory / "downloaded.lib";
    }
    bool WarnMissingModel(const std::string& model, const std::string& message) override {
        heard.push_back("missing " + model + (message.empty() ? "" : ": " + message));
        return answer;
    }
    bool WarnTimeDomainModel(const std::string& model, const std::string& analysis) override {
        heard.push_back("timedomain " + model + " " + analysis);
        return answer;
    }
    void WarnPreliminaryModel(const std::string& model) override {
        heard.push_back("preliminary " + model);
    }

    bool Logged(std::string_view text) const { return logText.str().find(text) != kNotFound; }

    ScratchDirectory files;
    FrontEndSettings settings;
    std::ostringstream logText;
    // Takes the address of `logText`, so it has to stay declared after it: members are built in
    // order of declaration and destroyed in reverse.
    RunLog log{&logText};
    std::vector<std::string> heard;
    // What both bool warnings return.
    bool answer = true;
};

}  // namespace vorna
