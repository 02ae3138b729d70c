/// A drop-down list that shows the five pen styles as sample lines.
#pragma once

#include <QComboBox>

namespace vorna {

struct ProfileSettings;

/// The index is the style as files store it: solid, dash, dot, dash-dot, dash-dot-dot.
class LineStyleCombo : public QComboBox {
public:
    explicit LineStyleCombo(const ProfileSettings& settings, QWidget* parent = nullptr);
};

}  // namespace vorna
