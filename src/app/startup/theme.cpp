/*
 * Gives the application one fixed appearance through ApplyTheme, which installs a style, a palette
 * and a window icon. FlatStyle overrides a few hint, icon and drawing functions of Qt's Fusion
 * style and passes whatever it does not handle back to it. Title bars and the menu bar's window
 * buttons share DrawWindowGlyph and FillRounded, and one set of colours serves both the palette
 * and the painting.
 */
#include "app/startup/theme.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "platform/artwork.h"

namespace vorna {
namespace {

// QColor ignores the alpha of a QRgb, so these values come out opaque although they carry none.
constexpr QRgb kChrome = 0xf3f4f6;
constexpr QRgb kButton = 0xf7f8fa;
constexpr QRgb kText = 0x1f2630;
constexpr QRgb kFadedText = 0x8d95a1;
constexpr QRgb kRule = 0xd3d7de;
constexpr QRgb kAccent = 0x2f6fd0;
constexpr QRgb kHovered = 0xe1e5eb;
constexpr QRgb kPressed = 0xcddcf3;
constexpr QRgb kActiveTitle = 0xd9e5f7;
constexpr QRgb kActiveBorder = 0x8fb0e0;

QPalette LightPalette() {
    // From the button and window colours Qt derives the roles that are not set below.
    QPalette palette{QColor(kButton), QColor(kChrome)};
    palette.setColor(QPalette::AlternateBase, QColor(kButton));
    palette.setColor(QPalette::Highlight, QColor(kAccent));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(kAccent));
    palette.setColor(QPalette::PlaceholderText, QColor(kFadedText));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(kChrome));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // Without a group, setColor() sets the role in every group, so the disabled colour has to
        // follow.
        palette.setColor(role, QColor(kText));
        palette.setColor(QPalette::Disabled, role, QColor(kFadedText));
    }
    return palette;
}

void FillRounded(QPainter& painter, const QRect& rect, QRgb color) {
    constexpr double kRadius = 4;
    // Callers may go on painting, so the antialiasing, pen and brush are put back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(color));
    painter.drawRoundedRect(rect, kRadius, kRadius);
    painter.restore();
}

/// Minimise, maximise, restore or close, centred in `button`.
void DrawWindowGlyph(QPainter& painter, QStyle::SubControl control, const QRect& button) {
    // For this box of 8 pixels right() is left() + 7, while drawRect() with a one-pixel pen
    // strokes 9 pixels across. The ones added below stretch the other glyphs to the same 9 pixels.
    const QRect box = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {8, 8}, button);
    painter.setPen(QColor(kText));
    painter.setBrush(Qt::NoBrush);
    if (control == QStyle::SC_TitleBarMinButton) {
        // With the box at the origin, center() rounds down to row 3; one more gives row 4, the
        // middle of rows 0 to 8.
        painter.drawLine(box.left(), box.center().y() + 1, box.right() + 1, box.center().y() + 1);
    } else if (control == QStyle::SC_TitleBarMaxButton) {
        painter.drawRect(box);
    } else if (control == QStyle::SC_TitleBarNormalButton) {
        // With the box at the origin, the front window is stroked from (0, 2) to (6, 8), and the
        // one behind it shows as a line through (2, 0), (8, 0) and (8, 6).
        painter.drawRect(box.adjusted(0, 2, -2, 0));
        const QPoint corner = box.topRight() + QPoint(1, 0);
        painter.drawPolyline(QPolygon({corner - QPoint(6, 0), corner, corner + QPoint(0, 6)}));
    } else {
        painter.drawLine(box.topLeft(), box.bottomRight() + QPoint(1, 1));
        painter.drawLine(box.bottomLeft() + QPoint(0, 1), box.topRight() + QPoint(1, 0));
    }
}

class FlatStyle : public QProxyStyle {
public:
    FlatStyle() : QProxyStyle("Fusion") {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
            case SH_DialogButtonBox_ButtonsHaveIcons:
            case SH_EtchDisabledText:
            // Without a mask, document frames keep the square corners that the filled rectangles
            // below give them.
            case SH_WindowFrame_Mask: return 0;
            default: return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        switch (icon) {
            case SP_MessageBoxInformation: return Icon("about");
            case SP_MessageBoxQuestion: return Icon("help");
            case SP_MessageBoxWarning: return Icon("warning");
            case SP_DirIcon: return Icon("folder");
            case SP_FileDialogToParent: return Icon("folder-up");
            default: return QProxyStyle::standardIcon(icon, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelButtonTool && option->state.testFlag(State_AutoRaise)) {
            // A checked button looks the same as one held down.
            const bool pressed = option->state.testAnyFlags(State_Sunken | State_On);
            FillRounded(*painter, option->rect, pressed ? kPressed : kHovered);
        } else if (element == PE_FrameWindow) {
            const bool active = option->state.testFlag(State_Active);
            // The second fill is one pixel smaller on each side and leaves this colour showing as
            // the border.
            painter->fillRect(option->rect, QColor(active ? kActiveBorder : kRule));
            painter->fillRect(option->rect.adjusted(1, 1, -1, -1),
                              QColor(active ? kActiveTitle : kChrome));
        } else if (element == PE_PanelStatusBar) {
            // Only a one-pixel line along the top is painted; the rest keeps its background.
            painter->fillRect(QRect(option->rect.topLeft(), QSize(option->rect.width(), 1)),
                              QColor(kRule));
        } else {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element != CE_ToolBar)
            return QProxyStyle::drawControl(element, option, painter, widget);
        painter->fillRect(option->rect, QColor(kChrome));
        // A QRect includes both of its corner points, so two on the same row give a height of one
        // pixel.
        painter->fillRect(QRect(option->rect.bottomLeft(), option->rect.bottomRight()),
                          QColor(kRule));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // The two helpers change the font, pen and brush without restoring them.
        painter->save();
        if (control == CC_TitleBar) {
            DrawTitleBar(static_cast<const QStyleOptionTitleBar&>(*option), *painter, widget);
        } else if (control == CC_MdiControls) {
            DrawMenuBarButtons(*option, *painter, widget);
        } else {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
        painter->restore();
    }

private:
    void DrawTitleBar(const QStyleOptionTitleBar& option, QPainter& painter,
                      const QWidget* widget) const {
        // The geometry comes from subControlRect(), which is not overridden here, so the parts are
        // painted where the base style lays them out.
        const auto place = [&](SubControl part) {
            return subControlRect(CC_TitleBar, &option, part, widget);
        };
        const bool active = option.state.testFlag(State_Active);
        painter.fillRect(option.rect, QColor(active ? kActiveBorder : kRule));
        // The bottom is not inset, so no border line separates the title bar from the frame below.
        painter.fillRect(option.rect.adjusted(1, 1, -1, 0),
                         QColor(active ? kActiveTitle : kChrome));
        option.icon.paint(&painter, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {16, 16},
                                                        place(SC_TitleBarSysMenu)));
        painter.setFont(QApplication::font());
        painter.setPen(QColor(active ? kText : kFadedText));
        painter.drawText(place(SC_TitleBarLabel).adjusted(4, 0, 0, 0), Qt::AlignVCenter,
                         option.text);

        // A minimised window offers restore in the place where others have minimise.
        const bool minimized = option.titleBarState & Qt::WindowMinimized;
        for (const SubControl part : {minimized ? SC_TitleBarNormalButton : SC_TitleBarMinButton,
                                      SC_TitleBarMaxButton, SC_TitleBarCloseButton}) {
            if (option.activeSubControls.testFlag(part))
                FillRounded(painter, place(part), kPressed);
            DrawWindowGlyph(painter, part, place(part));
        }
    }

    /// The buttons of a maximised document window, at the end of the menu bar.
    void DrawMenuBarButtons(const QStyleOptionComplex& option, QPainter& painter,
                            const QWidget* widget) const {
        // The first of each pair gives the position and the highlight; the second selects the
        // drawing in DrawWindowGlyph, which knows the title bar's names only.
        constexpr std::pair<SubControl, SubControl> kGlyphs[] = {
            {SC_MdiMinButton, SC_TitleBarMinButton},
            {SC_MdiNormalButton, SC_TitleBarNormalButton},
            {SC_MdiCloseButton, SC_TitleBarCloseButton},
        };
        for (const auto& [part, glyph] : kGlyphs) {
            const QRect button = subControlRect(CC_MdiControls, &option, part, widget);
            if (option.activeSubControls.testFlag(part)) FillRounded(painter, button, kHovered);
            DrawWindowGlyph(painter, glyph, button);
        }
    }
};

}  // namespace

void ApplyTheme() {
    // QApplication takes ownership of the style. The palette comes after it, so that the colours
    // do not depend on the style's own.
    QApplication::setStyle(new FlatStyle);
    QApplication::setPalette(LightPalette());
    QApplication::setWindowIcon(Icon("vorna"));
}

}  // namespace vorna
