/// A picture button that lies flat until the pointer is over it.
#pragma once

#include <QToolButton>

namespace vorna {

class CHoverButton : public QToolButton {
public:
    explicit CHoverButton(QWidget* parent = nullptr) : QToolButton(parent) { setAutoRaise(true); }

    /// The pressed, hovered and disabled images are derived from the icon.
    void LoadBitmaps(const QIcon& picture, QSize size = {20, 20}) {
        setIcon(picture);
        setIconSize(size);
        resize(sizeHint());
    }

    void SetToolTipText(const QString& text, bool activate = true) {
        setAccessibleName(text);
        setToolTip(activate ? text : QString());
    }
};

}  // namespace vorna
