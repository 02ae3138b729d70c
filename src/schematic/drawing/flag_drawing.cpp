/*
 * Draws a net flag in one of three ways, tried in order: a reference glyph for ground or COM, a
 * power glyph that the project picks by letter, or a label with the flag's name, framed for ports
 * and global nets. DrawFlag and FlagCovers make this choice through the same two lookups and glyph
 * frames, so a click hits what is on the sheet; a change to one side has to be made on the other.
 * Glyph shapes are laid out in GlyphFrame coordinates and turned by the frame, while labels take
 * their place from FlagTextOffset and FlagTextJustification, which read the same layout mask.
 */
#include "schematic/drawing/flag_drawing.h"

#include "base/text.h"
#include "schematic/model/layout/bounds.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/nets/net_names.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr DirectionMask kVertical = kDirectionUp | kDirectionDown;
constexpr Point kDown = {0, 1};
constexpr Point kUp = {0, -1};

bool PointsInward(const NetFlag& flag) {
    return flag.portKind == PortKind::In || flag.portKind == PortKind::BiDir;
}

bool PointsOutward(const NetFlag& flag) {
    return flag.portKind == PortKind::Out || flag.portKind == PortKind::BiDir;
}

/// The unit step away from the flag's wire; nothing unless it leaves in exactly one direction.
std::optional<Point> AwayFromWire(DirectionMask mask) {
    // The mask tells where the wire leaves, so the step is its opposite, with y growing downwards:
    // a wire going up gives {0, 1}. Two or more directions together match no case and give
    // nothing, just like an empty mask.
    switch (mask) {
        case kDirectionUp: return kDown;
        case kDirectionDown: return kUp;
        case kDirectionRight: return Point{-1, 0};
        case kDirectionLeft: return Point{1, 0};
        default: return std::nullopt;
    }
}

/// Coordinates along and across a direction, so that each glyph is described once.
struct GlyphFrame {
    Point origin;
    Point forward;

    Point At(int along, int across) const {
        // The across axis is the forward axis turned by a quarter. With forward {0, 1}, At(3, 5)
        // is the origin plus {5, 3}; with forward {1, 0} it is the origin plus {3, -5}.
        return origin + forward * along + Point{forward.y, -forward.x} * across;
    }
};

enum class Glyph { Triangle, Strokes, Bar, Earth, Chassis };

int GlyphSize(int fontSize) {
    // Multiplies before the integer division, so a font size of 16 gives 10; 16 / 3 * 2 would lose
    // a part first.
    return 2 * fontSize / 3;
}

Box GlyphBox(Glyph glyph, const GlyphFrame& frame, int fontSize) {
    const int size = GlyphSize(fontSize);
    // The strokes run from behind the origin up to it, so their box has to extend backwards. The
    // other glyphs start at the origin and go forwards; a bar, which has no depth of its own,
    // still gets a box that is easy to hit.
    const int depth = glyph == Glyph::Strokes ? -size : size;
    return Box::Spanning(frame.At(0, -size), frame.At(depth, size));
}

/// The glyph that ground and common have in place of a name.
std::optional<Glyph> ReferenceGlyph(const NetFlag& flag, const ModelContext& model) {
    // A port keeps its label even when its name is that of ground or COM.
    if (flag.IsPort()) return std::nullopt;
    if (IsGroundName(flag.name, model.project)) return Glyph::Triangle;
    if (EqualsNoCase(flag.name, "COM")) return Glyph::Strokes;
    return std::nullopt;
}

GlyphFrame ReferenceGlyphFrame(const NetFlag& flag) {
    // With no single wire direction to turn away from, the glyph hangs down.
    return {flag.position, AwayFromWire(flag.directionMask).value_or(kDown)};
}

void DrawGlyph(SheetPainter& painter, Glyph glyph, const GlyphFrame& frame) {
    // Has to stay the size that GlyphBox uses, or hit testing would drift away from the drawing.
    const int size = GlyphSize(painter.Drafting().fontSize);
    const auto drawBar = [&](int along, int reach) {
        painter.DrawSegment(frame.At(along, -reach), frame.At(along, reach));
    };
    painter.UsePen(SchematicColor::GraphicFlag);
    switch (glyph) {
        case Glyph::Triangle:
            // The first corner is repeated at the end because a polyline does not close itself.
            painter.DrawPolyline(
                {frame.At(0, -size), frame.At(0, size), frame.At(size, 0), frame.At(0, -size)});
            break;
        case Glyph::Strokes:
            painter.DrawPolyline({frame.At(-size, -size), frame.origin, frame.At(-size, size)});
            break;
        case Glyph::Bar: drawBar(0, size); break;
        case Glyph::Earth:
            // Three bars that shrink with depth: for size 10 they lie at 0, 3 and 6 and reach 10,
            // 5 and 2 to either side.
            drawBar(0, size);
            drawBar(size / 3, size / 2);
            drawBar(2 * size / 3, size / 4);
            break;
        case Glyph::Chassis:
            drawBar(0, size);
            // Slanted strokes from both ends and the middle of the bar; for size 10 the last goes
            // from (0, 10) to (5, 5) in along and across.
            for (const int across : {-size, 0, size}) {
                painter.DrawSegment(frame.At(0, across), frame.At(size / 2, across - size / 2));
            }
            break;
    }
}

struct PowerGlyph {
    // Any one of these letters selects the glyph.
    std::string_view letters;
    Glyph glyph;
    std::optional<Justification> name = {};  ///< Nothing for a glyph without the net's name.
    Point nameOffset = {};                   ///< In sixteenths of the font size.

    Point NameOffset(int fontSize) const {
        // Integer division drops fractions: {4, -8} becomes {6, -12} at font size 24, while an
        // offset of 1 vanishes below font size 16.
        return {nameOffset.x * fontSize / 16, nameOffset.y * fontSize / 16};
    }
};

/// A name that is justified Left stands on the flag's height.
constexpr PowerGlyph kPowerGlyphs[] = {
    {"aoq", Glyph::Triangle},
    {"b", Glyph::Triangle, Justification::Left, {4, -8}},
    {"p", Glyph::Triangle, Justification::Top, {0, 16}},
    {"r", Glyph::Triangle, Justification::Bottom, {0, -16}},
    {"c", Glyph::Earth},
    {"d", Glyph::Earth, Justification::Left, {4, -8}},
    {"e", Glyph::Chassis},
    {"f", Glyph::Chassis, Justification::Left, {4, -8}},
    {"gi", Glyph::Strokes},
    {"h", Glyph::Strokes, Justification::Top, {0, 1}},
    {"j", Glyph::Strokes, Justification::Bottom, {0, 1}},
    {"km", Glyph::Bar},
    {"l", Glyph::Bar, Justification::Top},
    {"n", Glyph::Bar, Justification::Bottom},
};

// Leaves the thin text pen selected, so whatever is drawn next has to choose its own pen.
void DrawName(SheetPainter& painter, const NetFlag& flag, Point offset, Justification drawn) {
    painter.UsePen(SchematicColor::FlagText, LineWeight::Thin);
    painter.DrawJustifiedText(flag.position + offset, flag.name, drawn);
}

/// Null when the flag's net has no glyph that suits its direction.
const PowerGlyph* FindPowerGlyph(const NetFlag& flag, const ModelContext& model) {
    // A null result sends ports, and flags outside the project modes, on to DrawLabel.
    if (flag.IsPort() || !model.InProjectMode()) return nullptr;
    const char letter = model.project.FlagGlyphLetter(flag);
    const auto* power = std::ranges::find_if(kPowerGlyphs, [&](const PowerGlyph& candidate) {
        // The first entry that holds the letter wins; a letter that no entry holds leaves the flag
        // with its label.
        return candidate.letters.find(letter) != kNotFound;
    });
    return power == std::end(kPowerGlyphs) ? nullptr : power;
}

GlyphFrame PowerGlyphFrame(const NetFlag& flag) {
    // Unlike a reference glyph, a power glyph never turns sideways: it points up when the wire
    // leaves downwards alone, and down for any other mask.
    return {flag.position, flag.directionMask == kDirectionDown ? kUp : kDown};
}

void DrawPortGlyph(SheetPainter& painter, const NetFlag& flag, const PowerGlyph& power) {
    if (power.name) {
        DrawName(painter, flag, power.NameOffset(painter.Drafting().fontSize), *power.name);
    }
    DrawGlyph(painter, power.glyph, PowerGlyphFrame(flag));
}

void DrawGlobalNetBox(SheetPainter& painter, const NetFlag& flag, Point textOffset) {
    const Justification drawn = FlagTextJustification(flag);
    const Box text = painter.Font().TextBox(flag.position + textOffset, drawn, flag.name);
    const int padding = painter.Font().SheetWidth("   ") / 2;
    // The padding, half the width of three spaces, goes to the two ends of the name in its reading
    // direction, so vertical text gets it above and below.
    const Point margin = IsVertical(drawn) ? Point{0, padding} : Point{padding, 0};
    painter.UsePen(SchematicColor::GraphicFlag);
    painter.DrawRectangle(
        Box::Spanning(Point{text.x1, text.y1} - margin, Point{text.x2, text.y2} + margin));
}

/// False for a port in the middle of a wire or on none, which has no direction to point in.
bool DrawPortFrame(SheetPainter& painter, const NetFlag& flag, Point textOffset) {
    const std::optional<Point> away = AwayFromWire(FlagLayoutMask(flag));
    if (!away) return false;
    const SchematicFont& font = painter.Font();
    const int half = painter.Drafting().fontSize / 2;
    // The dot product gives the distance of the name's anchor from the flag, measured away from
    // the wire. Take a font size of 16, a name 30 wide and a wire to the right. An input port has
    // the offset {-25, 8}, hence anchor 25, textEnd 40, near 8 and far 52. An output port has
    // anchor 17, textEnd 32, far 40 and tip 48.
    const int anchor = textOffset.x * away->x + textOffset.y * away->y;
    // A horizontal name is centred on its anchor, so half its width lies beyond it. A vertical
    // name starts at the anchor and needs its full width, plus two spaces of room.
    const int textEnd = anchor + (away->y == 0 ? font.SheetWidth(flag.name) / 2
                                               : font.SheetWidth(flag.name + "  "));
    const int near = PointsInward(flag) ? half : 0;
    const int far = textEnd + anchor / 2;
    const int tip = PointsOutward(flag) ? far + half : far;

    const GlyphFrame frame = {flag.position, *away};
    painter.UsePen(SchematicColor::GraphicFlag);
    // Starts and ends at the flag's point. With near at 0 that end is blunt, otherwise it tapers
    // to the point; with tip equal to far the other end is flat.
    painter.DrawPolyline({frame.origin, frame.At(near, half), frame.At(far, half), frame.At(tip, 0),
                          frame.At(far, -half), frame.At(near, -half), frame.origin});
    return true;
}

void DrawLabel(SheetPainter& painter, const NetFlag& flag) {
    const ModelContext& model = painter.Model();
    const Point offset =
        FlagTextOffset(flag, painter.Font().SheetWidth(flag.name), painter.Drafting().fontSize);
    bool framed = false;
    if (flag.IsPort()) {
        framed = DrawPortFrame(painter, flag, offset);
    } else if (model.InProjectMode() && model.project.GlobalNetKind(flag.name)) {
        DrawGlobalNetBox(painter, flag, offset);
        framed = true;
    }
    // In outline look the frame already shows where the flag is, so the name's own box is left
    // out. A flag without a frame still needs it, including a port for which DrawPortFrame
    // returned false.
    if (!framed || !painter.IsOutline()) {
        DrawName(painter, flag, offset, FlagTextJustification(flag));
    }
}

}  // namespace

Point FlagTextOffset(const NetFlag& flag, int textWidth, int fontSize) {
    // An inward port tapers over half a font size at the wire, and its name has to start beyond
    // that; DrawPortFrame relies on this shift.
    const int tip = PointsInward(flag) ? fontSize / 2 : 0;
    // A name beside the wire is centred on its anchor, so half its width plus a gap of 2 clears
    // the flag's point.
    const int beside = textWidth / 2 + 2;
    const DirectionMask mask = FlagLayoutMask(flag);
    switch (mask) {
        case kDirectionUp: return {1, 2 + tip};
        case kDirectionDown: return {1, -2 - tip};
        case kVertical: return {1, 0};
        // The anchor is at the bottom of the text, so lowering it by half the font size centres
        // the name on the wire's height.
        case kDirectionRight: return {-beside - tip, fontSize / 2};
        case kDirectionLeft: return {beside + tip, fontSize / 2};
        case kVertical | kDirectionRight: return {-beside, fontSize / 2};
        case kVertical | kDirectionLeft: return {beside, fontSize / 2};
        // Corners and crossings: if a wire goes up but none goes down, the name moves one line
        // below the point, otherwise it stands on it. Halving and doubling rounds an odd font size
        // down, 15 to 14.
        default: return {0, (mask & kVertical) == kDirectionUp ? fontSize / 2 * 2 : 0};
    }
}

Justification FlagTextJustification(const NetFlag& flag) {
    // The cases have to match those of FlagTextOffset: wires that are vertical only get vertical
    // text, which runs away from a single wire.
    switch (FlagLayoutMask(flag)) {
        case kDirectionUp: return Justification::VRight;
        case kDirectionDown: return Justification::VLeft;
        case kVertical: return Justification::VBottom;
        default: return Justification::None;
    }
}

void DrawFlag(SheetPainter& painter, const NetFlag& flag) {
    if (const std::optional<Glyph> glyph = ReferenceGlyph(flag, painter.Model())) {
        DrawGlyph(painter, *glyph, ReferenceGlyphFrame(flag));
    } else if (const PowerGlyph* power = FindPowerGlyph(flag, painter.Model())) {
        DrawPortGlyph(painter, flag, *power);
    } else {
        DrawLabel(painter, flag);
    }
    // Comes last so that the mark lies on top of the glyph or label.
    if (flag.unconnected) painter.DrawUnconnectedMark(flag.position);
}

bool FlagCovers(const NetFlag& flag, Point point, const SchematicFont& font,
                const ModelContext& model) {
    const int fontSize = model.settings.drafting.fontSize;
    if (const std::optional<Glyph> glyph = ReferenceGlyph(flag, model)) {
        return GlyphBox(*glyph, ReferenceGlyphFrame(flag), fontSize).Contains(point);
    }
    if (const PowerGlyph* power = FindPowerGlyph(flag, model)) {
        const Point anchor = flag.position + power->NameOffset(fontSize);
        return GlyphBox(power->glyph, PowerGlyphFrame(flag), fontSize).Contains(point) ||
               (power->name && font.TextBox(anchor, *power->name, flag.name).Contains(point));
    }
    // For a label just the name counts, not the frame around it. Vertical text is tested from the
    // flag's point itself, with two spaces added to make up for the offset left out.
    const Justification drawn = FlagTextJustification(flag);
    const Box name =
        IsVertical(drawn)
            ? font.TextBox(flag.position, drawn, flag.name + "  ")
            : font.TextBox(
                  flag.position + FlagTextOffset(flag, font.SheetWidth(flag.name), fontSize), drawn,
                  flag.name);
    // Shrinks the box by one unit, so points along its very edge belong to whatever lies next to
    // the name.
    return name.Grown(-1).Contains(point);
}

}  // namespace vorna
