/// Opens sheets in the real schematic window and works on them with mouse and key events, given in
/// sheet coordinates. The symbols are those of the program's own library.
#pragma once

#include "schematic/editor/document/asc_doc.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/view/drx_view.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {

/// V1 = 10 at (0, 96), R1 = 1k at (160, 48) from "in" to "out", R2 = 3k at (160, 208), and ".op".
extern const std::string_view kDividerRecords;

class SheetViewTest : public GuiTest {
protected:
    SheetViewTest();

    /// Writes a schematic with these records into the scratch directory and opens it.
    CDrxView& Open(std::string_view records, const std::filesystem::path& name = "sheet.asc");

    /// Of the active window.
    CDrxView& ActiveView() const;
    CDrxDoc& Doc() const { return ActiveView().Doc(); }
    Sheet& GetSheet() const { return Doc().GetSheet(); }
    /// What saving would write.
    std::string SheetText() const;
    std::string StatusText() const { return context.Status().GetStatusText(); }

    QPoint PixelOf(Point point) const;
    /// The colour on the screen at a point of the sheet, overlay included.
    QColor ColorAt(Point point) const;

    /// Each of these first moves the pointer to its point.
    void MoveTo(Point point, Qt::KeyboardModifiers modifiers = {});
    void PressAt(Point point, Qt::KeyboardModifiers modifiers = {});
    void ReleaseAt(Point point, Qt::KeyboardModifiers modifiers = {});
    void ClickAt(Point point, Qt::KeyboardModifiers modifiers = {});
    void DoubleClickAt(Point point);
    void RightClickAt(Point point, Qt::KeyboardModifiers modifiers = {});
    void DragMouse(Point from, Point to, Qt::KeyboardModifiers modifiers = {});

    void TurnWheel(int notches, Qt::KeyboardModifiers modifiers = {});
    /// Such as "F3", "Ctrl+R" or "Esc".
    void TypeKey(const QString& key) { PressKey(window, key); }

private:
    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    QPoint pointer_;
    Qt::MouseButtons buttons_;
};

}  // namespace vorna
