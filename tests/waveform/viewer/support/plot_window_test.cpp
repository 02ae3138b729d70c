/*
 * Carries a test from netlist text to a window it can click in. Simulate writes and runs the
 * netlist, Open shows the resulting file and stores its window in `view`, and Show does both. The
 * other helpers work on `view`, so they follow the window opened last. At, Middle and Label turn
 * plot positions into pixels for the mouse helpers, which all send their events through SendMouse.
 */
#include "tests/waveform/viewer/support/plot_window_test.h"

#include <QApplication>
#include <QMouseEvent>

#include "base/file.h"
#include "engine/run/run_engine.h"
#include "platform/qt_geometry.h"
#include "platform/qt_text.h"
#include "waveform/viewer/commands/plot_menus.h"

namespace vorna {

PlotWindowTest::PlotWindowTest() {
    settings.waveforms.startWithVisibleTraces = false;
    RegisterWaveformTemplate(context);
}

std::filesystem::path PlotWindowTest::Simulate(const std::string& cards) {
    // The first line of a netlist is its title; without one, the first card would be swallowed.
    // Each call overwrites the same netlist.
    SaveFile(scratch / "case.cir", "title\n" + cards + '\n');
    const RunRequest request = RunRequest::ForNetlist(scratch / "case.cir", {});
    EngineHost host;
    RunControl control;
    const RunResult result = RunEngine(request, host, control);
    // Thrown rather than merely recorded, so that a test stops here instead of going on without a
    // waveform file.
    if (result.Failed()) throw std::runtime_error(result.errorText);
    return request.waveformFile;
}

void PlotWindowTest::Open(const std::filesystem::path& file, WaveformOpening opening) {
    const CRawDoc* document = CRawDoc::Open(context, file, std::move(opening));
    // `view` still points at the previous window when this throws.
    if (!document) throw std::runtime_error("No window for " + file.string());
    view = &document->PlotView();
    SettleEvents();
}

void PlotWindowTest::Show(const std::string& cards, std::vector<std::string> traces) {
    Open(Simulate(cards), {.initialTraces = std::move(traces)});
}

PlotPane& PlotWindowTest::Pane(std::size_t index) {
    // Done before the pane is handed out, because the pixel helpers read its layout.
    view->EnsureLaidOut();
    if (index >= view->Plot().Panes().size()) throw std::runtime_error("No such pane");
    return view->Plot().Panes()[index];
}

std::vector<std::string> PlotWindowTest::TraceTexts(std::size_t pane) {
    std::vector<std::string> texts;
    for (const PlotTrace& trace : Pane(pane).traces) texts.push_back(trace.text);
    return texts;
}

QPoint PlotWindowTest::At(double x, double y, std::size_t pane, std::size_t axis) {
    return {Pane(pane).XMap().ToPixel(x), Pane(pane).YMap(axis).ToPixel(y)};
}

QPoint PlotWindowTest::Middle(std::size_t pane) {
    return ToQRectF(Pane(pane).layout.plotRect).center().toPoint();
}

QPoint PlotWindowTest::Label(std::size_t trace, std::size_t pane) {
    const QPoint top = LegendAnchor(Pane(pane), trace);
    return top + QPoint(0, Pane(pane).layout.legendLabel.height / 2);
}

void PlotWindowTest::SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button,
                               Qt::KeyboardModifiers keys) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the view has handled it on return.
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons_, keys);
    QApplication::sendEvent(view, &event);
}

void PlotWindowTest::MouseDown(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    // Qt counts the button among the held ones during its own press, but no longer during its
    // release, so both helpers update `buttons_` before sending.
    buttons_ |= button;
    SendMouse(QEvent::MouseButtonPress, at, button, keys);
}

void PlotWindowTest::MouseMove(QPoint to, Qt::KeyboardModifiers keys) {
    SendMouse(QEvent::MouseMove, to, Qt::NoButton, keys);
}

void PlotWindowTest::MouseUp(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    buttons_.setFlag(button, false);
    SendMouse(QEvent::MouseButtonRelease, at, button, keys);
}

void PlotWindowTest::ClickAt(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    MouseMove(at, keys);
    MouseDown(at, button, keys);
    MouseUp(at, button, keys);
}

void PlotWindowTest::Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys) {
    MouseMove(from);
    // The keys join only after the press, so the drag starts as a plain one.
    MouseDown(from);
    MouseMove(to, keys);
    MouseUp(to, Qt::LeftButton, keys);
}

bool PlotWindowTest::HasColorNear(QPoint at, std::size_t paletteIndex) const {
    // Smoothing mixes a line with the black behind it, which keeps its hue.
    const QColor wanted = ToQColor(settings.colors.waveform.entries.at(paletteIndex));
    // The one-pixel rectangle grows by two on each side, to 5 by 5 pixels.
    const QImage near = Picture().copy(QRect(at, at).adjusted(-2, -2, 2, 2));
    for (int y = 0; y < near.height(); ++y) {
        for (int x = 0; x < near.width(); ++x) {
            const QColor shown = near.pixelColor(x, y);
            // For a wanted hue of 120 and value of 255, this accepts hues 118 to 122 with a value
            // of at least 179.
            if (std::abs(shown.hue() - wanted.hue()) < 3 && shown.value() > 0.7 * wanted.value()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace vorna
