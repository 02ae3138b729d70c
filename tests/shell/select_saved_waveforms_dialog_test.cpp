/*
 * Opens the dialog over views at the top edge, in the bottom right corner and in the middle of the
 * primary screen. Its frame has to lie in the available area each time, and centring on the view
 * gives way to that.
 */
#include <QGuiApplication>
#include <QScreen>

#include "shell/run/select_saved_waveforms_dialog.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

TEST(SelectSavedWaveformsDialog, OpensWhollyOnScreenOverAViewAtAnyEdge) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect views[] = {
        {room.left(), room.top(), room.width(), 60},
        {room.right() - 100, room.bottom() - 40, 100, 40},
        {room.center().x() - 400, room.center().y() - 300, 800, 600},
    };
    for (const QRect& view : views) {
        SCOPED_TRACE(testing::PrintToString(std::array{view.x(), view.y(), view.width()}));
        QWidget parent;
        parent.setGeometry(view);
        const SelectSavedWaveformsDialog dialog({{"V(out)", true}}, "", parent);
        EXPECT_TRUE(room.contains(dialog.geometry())) << dialog.y() << " " << dialog.height();
        // The rectangle is the dialog's size centred on the view. If that would leave the
        // available area, as a tall dialog over the 60 pixel strip would, the centre isn't
        // checked.
        if (room.contains(QRect(view.center() - dialog.rect().center(), dialog.size()))) {
            EXPECT_EQ(dialog.geometry().center(), view.center());
        }
    }
}

}  // namespace
}  // namespace vorna
