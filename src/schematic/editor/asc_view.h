/// The window of a schematic file.
#pragma once

#include "schematic/editor/view/drx_view.h"

namespace vorna {

class CAscDoc;

class CAscView : public CDrxView {
public:
    explicit CAscView(CAscDoc& document);

private:
    MenuItems ContextMenuItems() const override;
};

}  // namespace vorna
