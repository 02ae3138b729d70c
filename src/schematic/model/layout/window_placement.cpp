/*
 * Chooses where the attribute texts of symbol instances stand. Windows are stored in the symbol's
 * own coordinates and turned with the instance, so the code works back from the wanted look on the
 * sheet to the stored position and justification. `ResetAttributeWindows` restores the windows
 * before adjusting them for the orientation, while `PlaceNewlyShownWindows` leaves existing texts
 * alone and continues below the lowest. `ResolveInstanceWindows` settles windows that are still
 * `Unplaced`.
 */
#include "schematic/model/layout/window_placement.h"

#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/layout/bounds.h"
#include "schematic/model/layout/text_metrics.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

bool ShowsText(const SymbolInstance& instance, AttributeId id) {
    return IsInstanceAttributeVisible(instance, id) &&
           IsNonCommentText(EffectiveAttributeRaw(instance, id).value_or(""));
}

bool IsUprightTwoPin(const SymbolDef& symbol) {
    // Compares the pins as the symbol defines them, before the instance's orientation applies.
    return symbol.pins.size() == 2 && symbol.pins[0].position.x == symbol.pins[1].position.x;
}

/// True for the orientations of 180 and 270 degrees.
bool IsPastHalfTurn(Orientation orientation) {
    using enum Orientation;
    return orientation == R180 || orientation == R270 || orientation == M180 || orientation == M270;
}

void ExchangeNameAndValue(SymbolInstance& instance) {
    // If the instance shows no value, the name stays where it is. The lookups below are
    // dereferenced without a null test, so these checks may pass only for attributes that the
    // instance holds.
    if (ShowsText(instance, AttributeId::Value) &&
        IsSymbolAttributeVisible(*instance.symbol, AttributeId::Value) &&
        IsInstanceAttributeVisible(instance, AttributeId::InstName)) {
        std::swap(FindInstanceAttribute(instance, AttributeId::InstName)->window,
                  FindInstanceAttribute(instance, AttributeId::Value)->window);
    }
}

void PlaceAboveAndBelow(SymbolInstance& instance) {
    const SymbolDef& symbol = *instance.symbol;
    const Orientation orientation = instance.transform.orientation;
    const Box body = ComputeSymbolBounds(symbol);
    // With the part on its side, the symbol's y runs across the sheet, so the middle between the
    // pins centres the texts horizontally.
    const int middle = (symbol.pins[0].position.y + symbol.pins[1].position.y) / 2;
    // The symbol's left and right edges become top and bottom: left is up at 90 degrees, right at
    // 270.
    const bool leftEdgeIsUp = !IsPastHalfTurn(orientation);

    for (Attribute& attribute : instance.attributes) {
        if (!attribute.window.IsVisible()) continue;
        const bool above = attribute.id == AttributeId::InstName;
        // `Bottom` stands on its anchor and `Top` hangs from it, so both texts grow away from the
        // body. These are the justifications as seen on the sheet, hence the unorienting below.
        const Justification drawn = above ? Justification::Bottom : Justification::Top;
        attribute.window = {{above == leftEdgeIsUp ? body.x1 : body.x2, middle},
                            UnorientJustification(drawn, orientation)};
    }
}

/// Of the windows that show a text, the one that `transform` puts lowest on the sheet.
std::optional<AttributeWindow> LowestWindow(const SymbolInstance& instance,
                                            const InstanceTransform& transform) {
    std::optional<AttributeWindow> lowest;
    for (const Attribute& attribute : instance.attributes) {
        if (!ShowsText(instance, attribute.id)) continue;
        const int y = transform.ToSheet(attribute.window.position).y;
        // A larger y is lower on the sheet. On a tie the earlier attribute is kept. The window
        // returned is still in symbol coordinates.
        if (!lowest || y > transform.ToSheet(lowest->position).y) lowest = attribute.window;
    }
    return lowest;
}

}  // namespace

void AutoPlaceAttributeWindows(SymbolInstance& instance) {
    if (!instance.symbol || !IsUprightTwoPin(*instance.symbol)) return;
    // Must be tested first, because `IsPastHalfTurn` is also true for the sideways 270 degrees.
    if (IsSideways(instance.transform.orientation)) {
        PlaceAboveAndBelow(instance);
    } else if (IsPastHalfTurn(instance.transform.orientation)) {
        ExchangeNameAndValue(instance);
    }
}

void ResetAttributeWindows(SymbolInstance& instance) {
    // The reset has to come first: exchanging name and value a second time would undo the first
    // exchange.
    ResetInstanceWindows(instance);
    AutoPlaceAttributeWindows(instance);
}

void AutoPlaceSheetAttributeWindows(Sheet& sheet) {
    for (SymbolInstance& instance : sheet.instances) ResetAttributeWindows(instance);
}

bool PlaceNewlyShownWindows(const SymbolInstance& before, SymbolInstance& instance,
                            const ProfileSettings& settings) {
    // Uses the present transform, not that of `before`, so lowest means lowest as the part now
    // lies.
    std::optional<AttributeWindow> last = LowestWindow(before, instance.transform);
    if (!last) return false;
    const int fontSize = settings.drafting.fontSize;
    // Past a half turn the symbol's axes run backwards on the sheet, so a negative step moves down
    // there.
    const int step = IsPastHalfTurn(instance.transform.orientation) ? -fontSize : fontSize;

    bool placed = false;
    for (Attribute& attribute : instance.attributes) {
        if (!ShowsText(instance, attribute.id) || ShowsText(before, attribute.id)) continue;
        // `last` moves on with each text: at size 16, below a text at y = 40 in an unturned part,
        // the next two go to 56 and 72.
        last->position += LineAdvance(last->justification, step);
        attribute.window = *last;
        placed = true;
    }
    return placed;
}

void ResolveInstanceWindows(Sheet& sheet) {
    for (SymbolInstance& instance : sheet.instances) {
        for (Attribute& attribute : instance.attributes) {
            AttributeWindow& window = attribute.window;
            if (window.justification != Justification::Unplaced) continue;
            const AttributeWindow* original =
                instance.symbol ? FindSymbolAttributeWindow(*instance.symbol, attribute.id)
                                : nullptr;
            if (original) window = *original;
            // Also catches a window just copied from the symbol that is itself not visible.
            if (!window.IsVisible()) window.justification = Justification::Invisible;
        }
    }
}

}  // namespace vorna
