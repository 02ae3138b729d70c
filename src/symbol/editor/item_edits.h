/// The right-click edits of a symbol window: the dialog of the one pin, text, attribute window or
/// shape under the mouse, and the change that it asks for.
#pragma once

#include <QPointF>

#include "symbol/editor/pin_dialogs.h"
#include "symbol/editor/symbol_session.h"

namespace vorna {

struct ProfileSettings;

struct ItemEditContext {
    SymbolDef& symbol;
    SymbolEditSession& session;  ///< Takes the undo steps.
    TextMeasure measure;
    const ProfileSettings& settings;
    PinDialogFocus& pinDialogFocus;
};

/// False when nothing lies under the point. The placeholder that an empty attribute window shows
/// is never stored as its value.
bool EditSymbolItemAt(QPointF sheetPoint, const ItemEditContext& context);

}  // namespace vorna
