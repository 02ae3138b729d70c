/// The label in which the installation's dialogs show what is being done.
#pragma once

#include <QLabel>

namespace vorna {

/// It has room for three lines, so that changing texts don't resize the dialog.
inline QLabel* NewStatusLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetrics metrics = label->fontMetrics();
    label->setFixedSize(80 * metrics.averageCharWidth(), 3 * metrics.lineSpacing());
    return label;
}

}  // namespace vorna
