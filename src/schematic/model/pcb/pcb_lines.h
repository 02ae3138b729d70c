/// The pieces from which the PCB layouts are described. Their formats are those of {fmt}, with the
/// named fields ref, value and symbol of a component, net and number of a net, and all of these
/// with pin and pinName of a connection.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/pcb/pcb_design.h"

namespace vorna {

/// How a layout writes one net. Its connections are packed into lines.
struct PcbNetForm {
    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

    std::string_view heading = {};  ///< Lines before the connections.
    std::string_view start = {};    ///< Begins the first line of connections.
    std::string_view connection;
    std::string_view separator = {};  ///< Between the connections of a line.
    std::size_t perLine = 1;
    std::size_t fullWidth = kUnlimited;  ///< A line that has grown longer than this is ended.
    std::string_view more = {};          ///< Ends each line but the last.
    std::string_view resume = {};        ///< Begins each line but the first.
    std::string_view end = {};           ///< Ends the last line.
};

/// Collects a layout's lines. A line feed within a text or format separates lines.
class PcbLines {
public:
    explicit PcbLines(const PcbDesign& design) : design_(design) {}

    const PcbDesign& Design() const { return design_; }

    void Add(std::string_view text);
    void AppendToLastLine(std::string_view text) { lines_.back() += text; }
    void AddComponents(std::string_view format);
    void AddNets(const PcbNetForm& form);

    std::vector<std::string> Take() { return std::move(lines_); }

private:
    void AddNet(const PcbNetForm& form, std::size_t index);

    const PcbDesign& design_;
    std::vector<std::string> lines_;
};

}  // namespace vorna
