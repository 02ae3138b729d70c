/// The two windows that read out the cursors: one for real data and one for complex data. They only
/// show texts; closing one and choosing a curve are reported back.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "waveform/viewer/model/cursors/readouts.h"

namespace vorna {

class CursorReadoutWindow;

class CursorReadouts {
public:
    struct Handlers {
        std::function<void()> closed;
        std::function<void(std::size_t cursor, AxisSide side)> sideChosen;
    };

    CursorReadouts(QWidget* owner, Handlers handlers);
    ~CursorReadouts();

    /// Shows the window that suits the data, without taking the focus, and hides the other; hides
    /// both when no cursor is shown.
    void Update(const PlotModel& plot, const QString& title);
    void HideAll();

    QDialog& RealWindow() const;
    QDialog& ComplexWindow() const;

private:
    std::unique_ptr<CursorReadoutWindow> real_;
    std::unique_ptr<CursorReadoutWindow> complex_;
};

}  // namespace vorna
