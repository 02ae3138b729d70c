/// The commands whose shortcut the user can change, for each kind of window.
#pragma once

namespace vorna {

/// The kinds of window that have a shortcut table.
enum class ShortcutScope { Schematic, Symbol, Waveform, Netlist };

// Lets code loop over the scopes, which the enumeration itself does not offer. A new scope has to
// be added here as well.
inline constexpr ShortcutScope kShortcutScopes[] = {ShortcutScope::Schematic, ShortcutScope::Symbol,
                                                    ShortcutScope::Waveform,
                                                    ShortcutScope::Netlist};

// Each member needs a row in kRows, under this scope, because the table finds an action's shortcut
// through that row.
enum class SchematicAction {
    PlaceComponent,
    DrawWire,
    PlaceNetName,
    Delete,
    Duplicate,
    Move,
    Drag,
    Undo,
    Redo,
    PlaceComment,
    PlaceDirective,
    MarkUnconnectedPins,
    MarkTextAnchors,
    PlaceGround,
    PlaceResistor,
    PlaceCapacitor,
    PlaceInductor,
    PlaceDiode,
    DrawLine,
    DrawRectangle,
    DrawCircle,
    DrawArc,
    ResetTime,
    ToggleGrid,
    Rotate,
    Mirror,
    ZoomArea,
    ZoomBack,
    Halt,
    Run,
    PlaceBusTap,
};

// Names shared with other scopes have their own numbers: Delete is 2 here but 3 in
// SchematicAction.
enum class SymbolAction {
    ObjectAnchors,
    PlacePin,
    Delete,
    Duplicate,
    Move,
    Drag,
    Undo,
    Redo,
    PlaceComment,
    DrawLine,
    DrawRectangle,
    DrawArc,
    DrawCircle,
    Rotate,
    Mirror,
    AttributeEditor,
    AttributeWindow,
    ZoomBack,
    ZoomIn,
    ShowPinTable,
};

enum class WaveformAction {
    ZoomExtents,
    ZoomArea,
    ZoomBack,
    AutorangeVertically,
    ToggleGrid,
    Delete,
    AddTrace,
    AddPane,
    Undo,
    Redo,
    Run,
    Halt,
    OpenPlotSettings,
    ReloadPlotSettings,
    LabelCursor,
    PlaceText,
    DrawArrow,
    DrawLine,
    DrawBox,
    DrawCircle,
    AnnotationStyle,
    MoveAnnotations,
    DragAnnotations,
    Redraw,
    SelectSteps,
};

enum class NetlistAction {
    GoToLine,
    Run,
    Pause,
    Halt,
    Undo,
    Redo,
};

/// An action of any of the four kinds; each of their enumerations converts to it.
struct ShortcutAction {
    ShortcutScope scope;
    // Position within the enumeration that `scope` selects, from 0. It is neither unique across
    // scopes nor an index into kRows.
    int row;

    // The constructors are not explicit, so `table[SchematicAction::Rotate]` compiles and the
    // scope follows from the type. Being constexpr, they can fill the constant kRows.
    constexpr ShortcutAction(SchematicAction action)
        : scope(ShortcutScope::Schematic), row(static_cast<int>(action)) {}
    constexpr ShortcutAction(SymbolAction action)
        : scope(ShortcutScope::Symbol), row(static_cast<int>(action)) {}
    constexpr ShortcutAction(WaveformAction action)
        : scope(ShortcutScope::Waveform), row(static_cast<int>(action)) {}
    constexpr ShortcutAction(NetlistAction action)
        : scope(ShortcutScope::Netlist), row(static_cast<int>(action)) {}

    // Scope and row must both match, so Undo of a schematic (row 7) differs from Undo of a netlist
    // (row 4).
    bool operator==(const ShortcutAction&) const = default;
};

}  // namespace vorna
