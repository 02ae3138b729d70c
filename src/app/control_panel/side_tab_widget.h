/// Tabs in a column at the left, with their titles upright: for more tabs than fit in a row.
#pragma once

#include <QTabWidget>

namespace vorna {

class SideTabWidget : public QTabWidget {
public:
    explicit SideTabWidget(QWidget* parent = nullptr);
};

}  // namespace vorna
