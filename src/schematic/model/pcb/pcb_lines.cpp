/*
 * Turns a board design into output lines by filling format strings with the fields of its
 * components and nets. AddComponents and AddNets walk the design in its stored order, and both end
 * in Add, which splits the filled text at line feeds. AddNet also packs a net's connections into
 * lines.
 */
#include "schematic/model/pcb/pcb_lines.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/text.h"

namespace vorna {
namespace {

/// Widths count bytes: the text is Latin-1, which {fmt} would measure as UTF-8.
template <class... Fields>
std::string FormatWithComponent(std::string_view format, const PcbComponent& component,
                                const Fields&... fields) {
    return fmt::format(fmt::runtime(format), fmt::arg("ref", fmt::bytes(component.reference)),
                       fmt::arg("value", fmt::bytes(component.value)),
                       fmt::arg("symbol", fmt::bytes(component.symbolName)), fields...);
}

// The first pin whose spiceOrder equals the number gives the name; without one, the field is
// filled with nothing.
std::string_view PinName(const PcbComponent& component, int number) {
    const std::vector<SymbolPin>& pins = component.symbol->pins;
    const auto pin = std::ranges::find(pins, number, &SymbolPin::spiceOrder);
    return pin == pins.end() ? std::string_view() : pin->name;
}

}  // namespace

void PcbLines::Add(std::string_view text) {
    for (const std::string_view line : Split(text, '\n')) lines_.emplace_back(line);
}

void PcbLines::AddComponents(std::string_view format) {
    for (const PcbComponent& component : design_.components) {
        Add(FormatWithComponent(format, component));
    }
}

void PcbLines::AddNets(const PcbNetForm& form) {
    for (std::size_t index = 0; index < design_.nets.size(); ++index) AddNet(form, index);
}

void PcbLines::AddNet(const PcbNetForm& form, std::size_t index) {
    const PcbNet& net = design_.nets[index];
    const auto fill = [&](std::string_view format, const PcbConnection& connection) {
        const PcbComponent& component = design_.components[connection.component];
        return FormatWithComponent(
            format, component, fmt::arg("net", fmt::bytes(net.name)), fmt::arg("number", index + 1),
            fmt::arg("pin", connection.pin),
            fmt::arg("pinName", fmt::bytes(PinName(component, connection.pin))));
    };
    // A net needs at least one connection, since heading and start take their component and pin
    // fields from the first.
    const PcbConnection& first = net.connections.front();
    if (!form.heading.empty()) Add(fill(form.heading, first));

    std::string line = fill(form.start, first);
    std::size_t onLine = 0;
    for (const PcbConnection& connection : net.connections) {
        // With perLine 2, connections a and b share a line and c begins the next. The width is
        // tested before a connection is added, so the last one may carry a line past fullWidth. A
        // start that is already too wide still takes one connection, because onLine is then 0.
        if (onLine == form.perLine || (onLine > 0 && line.size() > form.fullWidth)) {
            Add(line.append(form.more));
            line = fill(form.resume, connection);
            onLine = 0;
        }
        if (onLine++ > 0) line += form.separator;
        line += fill(form.connection, connection);
    }
    Add(line.append(form.end));
}

}  // namespace vorna
