/// A framed group of three limit fields (top, tick and bottom, or left, tick and right) with the
/// control that chooses the axis's scale. Every axis dialog of the waveform window is made of them.
#pragma once

#include <QGroupBox>
#include <functional>

#include "base/notation.h"
#include "waveform/viewer/model/commands/axis_commands.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;

namespace vorna {

class COmegaEdit;

enum class LimitOrientation { Vertical, Horizontal };

/// What chooses the scale: nothing, a "Logarithmic" box, a list or radio buttons of all three.
enum class ScaleControl { None, LogBox, ModeList, ModeRadios };

class LimitGroup : public QGroupBox {
public:
    /// Shows and edits `limits`, which must outlive the group.
    LimitGroup(const QString& title, LimitOrientation orientation, ScaleControl scale,
               AxisLimitTexts& limits, Notation notation, bool useOmega);

    /// Reads what is typed into the limits, applies the tick rule and shows the result.
    void Exchange();
    /// Shows the limits as they stand.
    void Show();

    /// Greys out the range; the tick follows the tick rule within it.
    void SetRangeEnabled(bool enabled);
    void SetScaleEnabled(bool enabled);
    /// The horizontal axis dialog writes "tick:" in lower case.
    void SetTickCaption(const QString& caption);

    /// Called after every change that the user makes, once the limits are read.
    std::function<void()> onChanged;
    /// Called after the scale was chosen by a click, once the texts are rounded to it.
    std::function<void()> onScaleClicked;

    AxisLimitTexts& Limits() const { return limits_; }

private:
    void ChooseMode(AxisMode mode);

    AxisLimitTexts& limits_;
    Notation notation_;
    ScaleControl scale_;
    bool rangeEnabled_ = true;
    QFormLayout* form_;
    COmegaEdit* high_;
    COmegaEdit* tick_;
    COmegaEdit* low_;
    QCheckBox* logBox_ = nullptr;
    QComboBox* modeList_ = nullptr;
    QButtonGroup* modeRadios_ = nullptr;
    QWidget* scaleWidget_ = nullptr;
    bool showing_ = false;
};

}  // namespace vorna
