/*
 * Opens sheets from a scratch file and turns sheet points into Qt mouse events for the active
 * view. The pointer position and the held buttons are kept between calls, so a press, a move and a
 * release sent separately form one gesture. Points are converted with the transform in force at
 * the time of the call, which matters once a gesture scrolls or zooms.
 */
#include "tests/schematic/editor/support/sheet_view_test.h"

#include "schematic/editor/schematic_window.h"
#include "schematic/model/files/schematic_text.h"

namespace vorna {

// Tests rely on the order here: the TEXT record is last, and R1 is the second instance.
const std::string_view kDividerRecords = R"(WIRE 0 48 0 0
WIRE 160 0 0 0
WIRE 160 160 160 96
WIRE 0 256 0 144
FLAG 80 0 in
FLAG 160 128 out
FLAG 0 256 0
FLAG 160 256 0
SYMBOL voltage 0 96 R0
SYMATTR InstName V1
SYMATTR Value 10
SYMBOL res 160 48 R0
SYMATTR InstName R1
SYMATTR Value 1k
SYMBOL res 160 208 R0
SYMATTR InstName R2
SYMATTR Value 3k
TEXT 0 320 Left 0 !.op
)";

SheetViewTest::SheetViewTest() {
    RegisterSchematicWindow(context);
}

CDrxView& SheetViewTest::Open(std::string_view records, const std::filesystem::path& name) {
    const std::string text = "Version 4\nSHEET 1 880 680\n" + std::string(records);
    if (!context.OpenDocumentFile(scratch.Write(name, text))) {
        throw std::runtime_error("The sheet did not open");
    }
    SettleEvents();
    return ActiveView();
}

CDrxView& SheetViewTest::ActiveView() const {
    auto* view = dynamic_cast<CDrxView*>(context.Documents().ActiveView());
    // Throws instead of returning null, so the helpers built on it need no check.
    if (!view) throw std::runtime_error("The active window is no schematic");
    return *view;
}

std::string SheetViewTest::SheetText() const {
    return WriteSchematicText(SettledCopy(GetSheet()), Doc().Model());
}

QPoint SheetViewTest::PixelOf(Point point) const {
    return ActiveView().GetViewport().Transform().ToDevice(point);
}

QColor SheetViewTest::ColorAt(Point point) const {
    return ActiveView().grab().toImage().pixelColor(PixelOf(point));
}

void SheetViewTest::SendMouse(QEvent::Type type, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) {
    // Qt reports the state after the event: a press includes its button, a release no longer does.
    // A move passes NoButton and keeps what is held. This comes before the early return, so a
    // release without a view still clears the button.
    if (button != Qt::NoButton) buttons_.setFlag(button, type != QEvent::MouseButtonRelease);
    // A press may have brought up another window, which then has no part in the release.
    auto* view = dynamic_cast<CDrxView*>(context.Documents().ActiveView());
    if (!view) return;
    QMouseEvent event(type, pointer_, view->mapToGlobal(pointer_), button, buttons_, modifiers);
    QApplication::sendEvent(view, &event);
}

void SheetViewTest::MoveTo(Point point, Qt::KeyboardModifiers modifiers) {
    pointer_ = PixelOf(point);
    SendMouse(QEvent::MouseMove, Qt::NoButton, modifiers);
}

void SheetViewTest::PressAt(Point point, Qt::KeyboardModifiers modifiers) {
    MoveTo(point, modifiers);
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, modifiers);
}

void SheetViewTest::ReleaseAt(Point point, Qt::KeyboardModifiers modifiers) {
    MoveTo(point, modifiers);
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, modifiers);
}

void SheetViewTest::ClickAt(Point point, Qt::KeyboardModifiers modifiers) {
    PressAt(point, modifiers);
    // Sent from the pressed pixel without converting the point again, so a press that scrolls the
    // view does not turn the click into a drag.
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, modifiers);
}

void SheetViewTest::DoubleClickAt(Point point) {
    ClickAt(point);
    // Qt sends the double click in place of the second press, so only a release follows.
    SendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, {});
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, {});
}

void SheetViewTest::RightClickAt(Point point, Qt::KeyboardModifiers modifiers) {
    MoveTo(point, modifiers);
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, modifiers);
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, modifiers);
}

void SheetViewTest::DragMouse(Point from, Point to, Qt::KeyboardModifiers modifiers) {
    PressAt(from, modifiers);
    ReleaseAt(to, modifiers);
}

void SheetViewTest::TurnWheel(int notches, Qt::KeyboardModifiers modifiers) {
    CDrxView& view = ActiveView();
    // Qt counts 120 units for one wheel notch. The wheel turns at the last pointer position, which
    // is the view's corner before any move.
    QWheelEvent event(pointer_, view.mapToGlobal(pointer_), {}, {0, 120 * notches}, buttons_,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

}  // namespace vorna
