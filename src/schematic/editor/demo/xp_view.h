/// The window of a demo circuit: a schematic window whose runs are the experiments of DemoRunner,
/// with the efficiency report shown under the sheet.
#pragma once

#include "schematic/editor/view/drx_view.h"

namespace vorna {

class CXpDoc;
class DemoRunner;

class CXpView : public CDrxView {
public:
    explicit CXpView(CXpDoc& document);

    DemoRunner& Runner() const { return runner_; }

private:
    MenuItems ContextMenuItems() const override;

    DemoRunner& runner_;
};

}  // namespace vorna
