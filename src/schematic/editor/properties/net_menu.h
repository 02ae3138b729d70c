/// The menu that a right click on a wire opens, and those of its commands that need no results.
#pragma once

#include <string>

#include "schematic/editor/view/view_collaborator.h"

namespace vorna {

/// What the menu was last opened for.
struct NetContext {
    std::string net;  ///< As the sheet names it.
    Point point;      ///< Of the click.
};

class NetMenu : public ViewCollaborator {
public:
    explicit NetMenu(CDrxView& view);

    void Show(std::string net, const PointerEvent& click);
    const NetContext& Context() const { return context_; }

private:
    void DeleteContextNet();
    void HighlightContextNet();

    CDrxView& view_;
    NetContext context_;
};

}  // namespace vorna
