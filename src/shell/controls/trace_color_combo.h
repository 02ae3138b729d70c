/// The drop-down list of trace colours.
#pragma once

#include <QComboBox>

#include "settings/color_tables.h"

namespace vorna {

/// Item 0 reads "(default)"; item k shows entry k + 1 of the waveform colour table.
class TraceColorCombo : public QComboBox {
public:
    explicit TraceColorCombo(const WaveformColorTable& colors, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace vorna
