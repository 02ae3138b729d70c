/// The nodes on the element lines of one sheet, with the placeholders for what is not connected.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "schematic/model/netlist/elements/element.h"

namespace vorna {

class NodeLists {
public:
    NodeLists(NetlistDraft& draft, const Sheet& sheet) : draft_(draft), sheet_(sheet) {}

    /// The nodes of one member of an array (0 for a single component), each after a blank.
    std::string Format(const Element& element, std::size_t member);

private:
    void AddRequiredNodes(const Element& element, std::size_t count, std::string_view device);
    void AddSubstrate(const Element& element);
    void AddMosfetNodes(const Element& element);
    void AddSpecialFunctionNodes(const Element& element);
    void AddOrderedNodes(const Element& element);
    void AddCallNodes(const Element& element);
    void AddBusPinNodes(const Element& element, const SymbolPin& pin, std::string_view net);
    void AddSinglePinNode(const Element& element, const SymbolPin& pin, std::string_view net);
    void AddNamedNets(const std::vector<std::string>& nets);
    void Add(std::string_view node);

    /// The node for a net; an empty name stands for a pin without one.
    std::string SpiceNetName(std::string_view net);
    /// The same, but of a bus it is the conductor that belongs to the current member.
    std::string MemberNode(std::string_view net);
    std::string Placeholder(std::string_view prefix, int digits);
    std::string NotConnected() { return Placeholder("NC_", 2); }
    std::string_view Ground() const { return draft_.isLvs ? "GND" : "0"; }

    NetlistDraft& draft_;
    const Sheet& sheet_;
    std::unordered_map<std::string, std::vector<std::string>> conductorsOfBus_;
    int nextPlaceholder_ = 1;
    std::size_t member_ = 0;
    std::string line_;
};

}  // namespace vorna
