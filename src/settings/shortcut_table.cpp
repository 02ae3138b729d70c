/*
 * Lists the remappable commands with their names and default shortcuts, and finds the shortcut of
 * a command or the command of a shortcut. A ShortcutTable stores bare shortcuts at the positions
 * of their rows in kRows, so access by action first goes through IndexOf. The grouping of the rows
 * by scope is what lets Find and FindDuplicate stay within one kind of window. The defaults are
 * parsed from the rows once and copied into each newly constructed table.
 */
#include "settings/shortcut_table.h"

#include <algorithm>

namespace vorna {
namespace {

/// Grouped by scope. The names are also the settings keys, so their spelling must stay.
constexpr ShortcutRow kRows[] = {
    {SchematicAction::PlaceComponent, "Place Component", "F2"},
    {SchematicAction::DrawWire, "Draw Wire Mode", "F3"},
    {SchematicAction::PlaceNetName, "Place Netname", "F4"},
    {SchematicAction::Delete, "Delete Mode", "F5"},
    {SchematicAction::Duplicate, "Duplicate Mode", "F6"},
    {SchematicAction::Move, "Move Mode", "F7"},
    {SchematicAction::Drag, "Drag Mode", "F8"},
    {SchematicAction::Undo, "Undo", "F9"},
    {SchematicAction::Redo, "Redo", "Shift+F9"},
    {SchematicAction::PlaceComment, "Place Comment Text", "T"},
    {SchematicAction::PlaceDirective, "Place SPICE Directive", "S"},
    {SchematicAction::MarkUnconnectedPins, "Unconn. Pin Marks", "U"},
    {SchematicAction::MarkTextAnchors, "Text Anchor Marks", "A"},
    {SchematicAction::PlaceGround, "Place Ground", "G"},
    {SchematicAction::PlaceResistor, "Place Resistor", "R"},
    {SchematicAction::PlaceCapacitor, "Place Capacitor", "C"},
    {SchematicAction::PlaceInductor, "Place Inductor", "L"},
    {SchematicAction::PlaceDiode, "Place Diode", "D"},
    {SchematicAction::DrawLine, "Draw Lines", ""},
    {SchematicAction::DrawRectangle, "Draw Rectangles", ""},
    {SchematicAction::DrawCircle, "Draw Circles", ""},
    {SchematicAction::DrawArc, "Draw Arcs", ""},
    {SchematicAction::ResetTime, "Reset T=0", "0 )"},
    {SchematicAction::ToggleGrid, "Schematic Grid", "Ctrl+G"},
    {SchematicAction::Rotate, "Rotate", "Ctrl+R"},
    {SchematicAction::Mirror, "Mirror", "Ctrl+E"},
    {SchematicAction::ZoomArea, "Zoom Area", "Ctrl+Z"},
    {SchematicAction::ZoomBack, "Zoom Back", "Ctrl+B"},
    {SchematicAction::Halt, "Halt Simulation", "Ctrl+H"},
    {SchematicAction::Run, "Run Simulation", ""},
    {SchematicAction::PlaceBusTap, "Place BUS Tap", ""},

    {SymbolAction::ObjectAnchors, "Object Anchors", "O"},
    {SymbolAction::PlacePin, "Place Pin", "P"},
    {SymbolAction::Delete, "Delete Mode", "F5"},
    {SymbolAction::Duplicate, "Duplicate Mode", "F6"},
    {SymbolAction::Move, "Move Mode", "F7"},
    {SymbolAction::Drag, "Drag Mode", "F8"},
    {SymbolAction::Undo, "Undo", "F9"},
    {SymbolAction::Redo, "Redo", "Shift+F9"},
    {SymbolAction::PlaceComment, "Place Comment Text", "T"},
    {SymbolAction::DrawLine, "Draw Lines", "L"},
    {SymbolAction::DrawRectangle, "Draw Rectangles", "R"},
    {SymbolAction::DrawArc, "Draw Arcs", "A"},
    {SymbolAction::DrawCircle, "Draw Circles", "C"},
    {SymbolAction::Rotate, "Rotate", "Ctrl+R"},
    {SymbolAction::Mirror, "Mirror", "Ctrl+E"},
    {SymbolAction::AttributeEditor, "Attriubute Editor", "Ctrl+A"},
    {SymbolAction::AttributeWindow, "Attribute Window", "Ctrl+W"},
    {SymbolAction::ZoomBack, "Zoom Back", "Ctrl+B"},
    {SymbolAction::ZoomIn, "Zoom In", "Ctrl+Z"},
    {SymbolAction::ShowPinTable, "Show Pin Table", ""},

    {WaveformAction::ZoomExtents, "Zoom Extents", "Ctrl+E"},
    {WaveformAction::ZoomArea, "Zoom Area", "Ctrl+Z"},
    {WaveformAction::ZoomBack, "Zoom Back", "Ctrl+B"},
    {WaveformAction::AutorangeVertically, "Vertically Autorange", "Ctrl+Y"},
    {WaveformAction::ToggleGrid, "Toggle Grid", "Ctrl+G"},
    {WaveformAction::Delete, "Delete Mode", "F5"},
    {WaveformAction::AddTrace, "Add Trace", "Ctrl+A"},
    {WaveformAction::AddPane, "Add Pane", ""},
    {WaveformAction::Undo, "Undo", "F9"},
    {WaveformAction::Redo, "Redo", "Shift+F9"},
    {WaveformAction::Run, "Run Simulation", ""},
    {WaveformAction::Halt, "Halt Simulation", "Ctrl+H"},
    {WaveformAction::OpenPlotSettings, "Open Plot Settings File", ""},
    {WaveformAction::ReloadPlotSettings, "Reload Plot Settings File", ""},
    {WaveformAction::LabelCursor, "Label cursor position", ""},
    {WaveformAction::PlaceText, "Place text on the plot", ""},
    {WaveformAction::DrawArrow, "Draw an arrow on the plot", ""},
    {WaveformAction::DrawLine, "Draw a line on the plot", ""},
    {WaveformAction::DrawBox, "Draw a box on the plot", ""},
    {WaveformAction::DrawCircle, "Draw a circle on the plot", ""},
    {WaveformAction::AnnotationStyle, "Annotation Line Style/Color", ""},
    {WaveformAction::MoveAnnotations, "Move Plot Annotations", ""},
    {WaveformAction::DragAnnotations, "Drag Plot Annotations", ""},
    {WaveformAction::Redraw, "Redraw Window", ""},
    {WaveformAction::SelectSteps, "Select Steps", ""},

    {NetlistAction::GoToLine, "Goto Line Number", "Ctrl+G"},
    {NetlistAction::Run, "Run Simulation", "Ctrl+R"},
    {NetlistAction::Pause, "Pause Simulation", ""},
    {NetlistAction::Halt, "Halt Simulation", "Ctrl+H"},
    {NetlistAction::Undo, "Undo", "F9"},
    {NetlistAction::Redo, "Redo", "Shift+F9"},
};
// Ties the array size in the header to the rows: 31 schematic, 20 symbol, 25 waveform and 6
// netlist commands make 82. Whoever adds a row must raise kRowCount too.
static_assert(std::size(kRows) == ShortcutTable::kRowCount);

// Searches by scope and row together: SymbolAction::Delete is row 2 of its scope but index 33,
// after the 31 schematic rows. An action without a row would give 82, which is outside the table's
// array, so each action needs its row.
std::size_t IndexOf(ShortcutAction action) {
    return std::ranges::find(kRows, action, &ShortcutRow::action) - std::begin(kRows);
}

}  // namespace

// The span points into a constant array with static lifetime, so callers may keep it and the names
// in it.
std::span<const ShortcutRow> ShortcutRows() {
    return kRows;
}

std::span<const ShortcutRow> ShortcutRows(ShortcutScope scope) {
    // This is a binary search, so the groups must stand in the order in which ShortcutScope
    // declares its members. A row in the wrong group could be missed. For Netlist the result is
    // the last six rows, indexes 76 to 81.
    return std::ranges::equal_range(kRows, scope, {},
                                    [](const ShortcutRow& row) { return row.action.scope; });
}

ShortcutTable::ShortcutTable() {
    // Parsing compares each text with the names of up to 255 key codes, so it is done on the first
    // construction and the result is kept for later tables.
    static const auto defaults = [] {
        std::array<Shortcut, kRowCount> parsed;
        // Result i comes from row i, which gives shortcuts_ the same order as kRows. An empty
        // default text parses to Shortcut{}, meaning no shortcut.
        std::ranges::transform(kRows, parsed.begin(), ParseShortcutText, &ShortcutRow::defaultText);
        return parsed;
    }();
    shortcuts_ = defaults;
}

Shortcut ShortcutTable::operator[](ShortcutAction action) const {
    return shortcuts_[IndexOf(action)];
}

// Assigning through the reference takes effect without a check for clashes; FindDuplicate has to
// be called for that.
Shortcut& ShortcutTable::operator[](ShortcutAction action) {
    return shortcuts_[IndexOf(action)];
}

std::optional<ShortcutAction> ShortcutTable::Find(ShortcutScope scope, Shortcut shortcut) const {
    // Commands without a shortcut all hold the same empty value, so an empty argument would
    // otherwise find the first of them, by default "Draw Lines" in a schematic.
    if (!shortcut) return std::nullopt;
    for (const ShortcutRow& row : ShortcutRows(scope)) {
        // Key and modifiers must all agree: by default F9 finds Undo, and Shift+F9 finds Redo.
        if ((*this)[row.action] == shortcut) return row.action;
    }
    return std::nullopt;
}

// Compares each row with the later rows of its scope and stops at the first match, so further
// clashes show up only after this one is resolved. F5 in both the schematic and the symbol group
// is no clash.
std::optional<DuplicateShortcut> ShortcutTable::FindDuplicate() const {
    for (std::size_t earlier = 0; earlier < kRowCount; ++earlier) {
        // Commands without a shortcut are equal to one another and would be reported as
        // duplicates.
        if (!shortcuts_[earlier]) continue;
        for (std::size_t later = earlier + 1; later < kRowCount; ++later) {
            // Rows of one scope are adjacent, so the first row of another scope ends the search
            // for this one.
            if (kRows[later].action.scope != kRows[earlier].action.scope) break;
            if (shortcuts_[later] == shortcuts_[earlier]) {
                return DuplicateShortcut{kRows[earlier], kRows[later]};
            }
        }
    }
    return std::nullopt;
}

void ShortcutTable::FillDefaultsIfNone() {
    // One remaining shortcut is enough to keep the table as it is. Stored names that could not be
    // parsed count as empty here, since ParseShortcutText returns Shortcut{} for them.
    if (std::ranges::count(shortcuts_, Shortcut{}) == kRowCount) *this = ShortcutTable();
}

bool NeedsModifier(ShortcutScope scope, Shortcut shortcut) {
    // Shift alone is not enough: Shift+T in a netlist still types a letter, so it goes on to the
    // test below.
    if (shortcut.alt || shortcut.ctrl) return false;
    // Caps Lock needs Ctrl or Alt in every scope. In a netlist the typing keys do as well, while
    // F9 passes without one.
    return shortcut.key == Key::CapsLock ||
           (scope == ShortcutScope::Netlist && IsTypingKey(shortcut.key));
}

// An empty display text means that the command has no shortcut, and its half of the sentence is
// dropped. The defaults give "Type Ctrl+R to rotate or Ctrl+E to mirror."
std::string FormatRotateMirrorHint(const ShortcutTable& table) {
    const std::string rotate = ShortcutDisplayText(table[SchematicAction::Rotate]);
    const std::string mirror = ShortcutDisplayText(table[SchematicAction::Mirror]);
    if (rotate.empty() && mirror.empty()) return {};
    if (mirror.empty()) return "Type " + rotate + " to rotate.";
    if (rotate.empty()) return "Type " + mirror + " to mirror.";
    return "Type " + rotate + " to rotate or " + mirror + " to mirror.";
}

}  // namespace vorna
