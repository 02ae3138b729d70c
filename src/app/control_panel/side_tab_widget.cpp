/*
 * Puts the tabs on the west side but draws their labels horizontally, by swapping the size of each
 * tab and painting shape and label in separate steps.
 */
#include "app/control_panel/side_tab_widget.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace vorna {
namespace {

constexpr int kExtraHeight = 6;

class SideTabBar : public QTabBar {
    QSize tabSizeHint(int index) const override {
        // For side tabs the base class measures rotated text. A hint of 24 by 90 becomes 90 by 30
        // here.
        return QTabBar::tabSizeHint(index).transposed() + QSize(0, kExtraHeight);
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        for (int index = 0; index < count(); ++index) {
            QStyleOptionTab option;
            initStyleOption(&option, index);
            painter.drawControl(QStyle::CE_TabBarTabShape, option);
            // Changed only after the tab's shape is drawn, so that just the label is laid out as
            // on a top tab.
            option.shape = RoundedNorth;
            option.rect.setWidth(tabSizeHint(index).width());
            painter.drawControl(QStyle::CE_TabBarTabLabel, option);
        }
    }
};

}  // namespace

SideTabWidget::SideTabWidget(QWidget* parent) : QTabWidget(parent) {
    // Qt requires the tab bar to be replaced before any tab is added.
    setTabBar(new SideTabBar);
    setTabPosition(West);
    setUsesScrollButtons(false);
}

}  // namespace vorna
