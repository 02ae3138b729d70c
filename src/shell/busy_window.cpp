#include "shell/busy_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>

#include "platform/artwork.h"

namespace vorna {

BusyWindow::BusyWindow(const QString& text, std::chrono::milliseconds duration, QWidget& view)
    : QFrame(&view) {
    constexpr int kIconSize = 40;
    constexpr int kMargin = 16;
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* icon = new QLabel;
    icon->setPixmap(Icon("vorna").pixmap(kIconSize));
    auto* heading = new QLabel("<b>Ambrelune Corporation Wendril</b>");
    auto* message = new QLabel(text);
    message->setTextFormat(Qt::PlainText);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(QMargins() + kMargin);
    layout->setHorizontalSpacing(kMargin);
    layout->addWidget(icon, 0, 0, 2, 1);
    layout->addWidget(heading, 0, 1, Qt::AlignCenter);
    layout->addWidget(message, 1, 1, Qt::AlignCenter);

    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, sizeHint(), view.rect()));
    show();
    view.repaint();
    QTimer::singleShot(duration, this, &QObject::deleteLater);
}

}  // namespace vorna
