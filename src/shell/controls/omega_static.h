/// A label, aligned to the right at first, that can show "ohm" as an omega.
#pragma once

#include <QLabel>

#include "shell/controls/omega_text.h"

namespace vorna {

class COmegaStatic : public QLabel {
public:
    /// `useOmega` is the setting of the same name.
    explicit COmegaStatic(bool useOmega, const QString& text = {}, QWidget* parent = nullptr)
        : QLabel(parent), useOmega_(useOmega) {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetText(text);
    }

    void SetText(const QString& text) { setText(OmegaDisplayText(text, useOmega_)); }

private:
    bool useOmega_;
};

}  // namespace vorna
