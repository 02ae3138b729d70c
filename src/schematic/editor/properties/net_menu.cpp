/*
 * Shows the pop-up for a clicked net and carries out its delete and highlight commands. Both take
 * the net from context_, so Show has to fill it before the menu can send them.
 */
#include "schematic/editor/properties/net_menu.h"

#include "base/text.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/view/drx_view.h"
#include "shell/app_context.h"

namespace vorna {

using namespace cmd::schematic;

NetMenu::NetMenu(CDrxView& view) : view_(view) {
    view.Bind(kDeleteNet, [this] { DeleteContextNet(); });
    view.Bind(kHighlightNet, [this] { HighlightContextNet(); });
}

void NetMenu::Show(std::string net, const PointerEvent& click) {
    context_ = {std::move(net), click.sheet};
    view_.App().Commands().ShowPopup(
        {kHighlightNet, kDeleteNet, {kLabelNet, "Label Net"}, kMarkReference},
        view_.mapToGlobal(click.pixel));
}

// Wires and labels go in one undo step, matched without regard to case. The highlight is then
// cleared, because its net may be gone.
void NetMenu::DeleteContextNet() {
    const auto isOnNet = [this](const std::string& net) { return EqualsNoCase(net, context_.net); };
    view_.Doc().PushUndo();
    Sheet& sheet = view_.GetSheet();
    std::erase_if(sheet.wires, [&](const Wire& wire) { return isOnNet(wire.net); });
    std::erase_if(sheet.flags, [&](const NetFlag& flag) { return isOnNet(flag.name); });
    view_.Doc().UpdateNetlist();
    HighlightNet(view_.App(), {});
}

void NetMenu::HighlightContextNet() {
    HighlightNet(view_.App(), view_.Doc().HierarchicalNetName(context_.net));
}

}  // namespace vorna
