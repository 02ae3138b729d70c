/// The fixture for waveform windows: it simulates a netlist, opens the result in the real window,
/// and works the mouse there.
#pragma once

#include "tests/support/gui/gui_test.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

/// A low-pass of 1 ms from "in" to "out", driven by a 1 V step; add an analysis.
inline const std::string kLowPass =
    "V1 in 0 PULSE(0 1 0 1n 1n 1 2) AC 1\n R1 in out 1k\n C1 out 0 1u\n";
/// The same with R1 stepped through 1k, 2k and 4k.
inline const std::string kSteppedLowPass =
    "V1 in 0 PULSE(0 1 0 1n 1n 1 2) AC 1\n R1 in out {R}\n C1 out 0 1u\n"
    ".step param R list 1k 2k 4k\n";

class PlotWindowTest : public GuiTest {
protected:
    PlotWindowTest();

    /// Runs the cards as "case.cir" and returns the waveform file; throws if the run fails.
    std::filesystem::path Simulate(const std::string& cards);
    /// Opens the file as a run does, and makes its window `view`.
    void Open(const std::filesystem::path& file, WaveformOpening opening = {});
    /// Both of those, with these traces in the one pane.
    void Show(const std::string& cards, std::vector<std::string> traces);

    /// Laid out; counted from the bottom.
    PlotPane& Pane(std::size_t index = 0);
    std::vector<std::string> TraceTexts(std::size_t pane = 0);

    // Places in the window.
    QPoint At(double x, double y, std::size_t pane = 0, std::size_t axis = 0);
    QPoint Middle(std::size_t pane = 0);
    QPoint Label(std::size_t trace, std::size_t pane = 0);

    void MouseDown(QPoint at, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers keys = {});
    void MouseMove(QPoint to, Qt::KeyboardModifiers keys = {});
    void MouseUp(QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers keys = {});
    void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers keys = {});
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {});
    void Press(const QString& key) { PressKey(window, key); }

    QImage Picture() const { return view->grab().toImage(); }
    /// Whether a line in that colour of the palette passes within two pixels.
    bool HasColorNear(QPoint at, std::size_t paletteIndex) const;

    CRawView* view = nullptr;

private:
    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::KeyboardModifiers keys);

    Qt::MouseButtons buttons_;
};

}  // namespace vorna
