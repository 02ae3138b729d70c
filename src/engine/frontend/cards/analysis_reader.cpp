#include "engine/frontend/cards/analysis_reader.h"

#include <algorithm>
#include <utility>

#include "engine/frontend/cards/sweeps.h"
#include "engine/frontend/parameter_cursor.h"

namespace vorna {
namespace {

constexpr std::size_t kMaxDcSources = 3;

constexpr std::pair<std::string_view, bool TransientCard::*> kTransientFlags[] = {
    {"uic", &TransientCard::uic},
    {"skipbp", &TransientCard::uic},
    {"startup", &TransientCard::startup},
    {"steady", &TransientCard::steady},
    {"nodiscard", &TransientCard::noDiscard},
    {"step", &TransientCard::stepLoad},
    {"fra", &TransientCard::fra},
};

OutputProbe ReadOutput(ParameterCursor& cursor) {
    const ParameterCursor::Probe probe = cursor.ReadProbe();
    if (probe.label != "v" && probe.label != "i") cursor.Fail("Expected V(node) or I(device)");
    OutputProbe output{.isCurrent = probe.label == "i", .name = probe.names[0]};
    if (probe.names.size() > 1) output.reference = probe.names[1];
    return output;
}

bool AcceptTransientFlag(ParameterCursor& cursor, TransientCard& card) {
    for (const auto& [keyword, flag] : kTransientFlags) {
        if (cursor.Accept(keyword)) return card.*flag = true;
    }
    return false;
}

}  // namespace

DcCard ReadDcCard(ParameterCursor& cursor) {
    DcCard card;
    do {
        if (card.sources.size() == kMaxDcSources) cursor.Fail("At most three sources can be swept");
        const std::optional<SweepKind> kind = AcceptSweepKind(cursor);
        std::string name = cursor.InstanceName();
        if (std::ranges::count(card.sources, name, &DcCard::Source::name) > 0) {
            cursor.Fail("\"" + name + "\" is swept twice");
        }
        card.sources.push_back({std::move(name), ReadValueSweep(cursor, kind)});
    } while (!cursor.AtEnd());
    return card;
}

NoiseCard ReadNoiseCard(ParameterCursor& cursor) {
    NoiseCard card{ReadOutput(cursor), cursor.InstanceName(), ReadFrequencySweep(cursor)};
    if (card.output.isCurrent) cursor.Fail("The output of a noise analysis must be a voltage");
    return card;
}

TransferFunctionCard ReadTransferFunctionCard(ParameterCursor& cursor) {
    return {ReadOutput(cursor), cursor.InstanceName()};
}

TransientCard ReadTransientCard(ParameterCursor& cursor) {
    TransientCard card;
    card.stop = cursor.Number();
    if (cursor.AtNumber()) card.printStep = std::exchange(card.stop, cursor.Number());
    if (cursor.AtNumber()) card.start = cursor.Number();
    if (cursor.AtNumber()) card.maxStep = cursor.Number();
    while (AcceptTransientFlag(cursor, card)) continue;

    if (card.stop <= 0) cursor.Fail("Stop time must be positive.");
    if (card.start < 0) cursor.Fail("Start time cannot be negative.");
    if (card.start >= card.stop) cursor.Fail("Start time cannot be later than the Stop time.");
    if (card.printStep < 0 || card.maxStep < 0) cursor.Fail("A time step cannot be negative.");
    return card;
}

NetworkCard ReadNetworkCard(ParameterCursor& cursor) {
    NetworkCard card;
    const std::string first = cursor.PeekName();
    if (first == "v" || first == "i") card.output = ReadOutput(cursor);
    card.source = cursor.InstanceName();
    while (true) {
        if (cursor.Accept("rin")) {
            card.rin = cursor.Number();
        } else if (cursor.Accept("rout")) {
            card.rout = cursor.Number();
        } else {
            return card;
        }
    }
}

}  // namespace vorna
