/// "Eye Diagram Display Properties": a window that stays open beside the plot while the user tunes
/// the delay and the number of eyes, each change taking effect on Apply.
#pragma once

#include <QDialog>
#include <functional>

#include "base/notation.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vorna {

struct EyeProperties {
    double delay = 0;  ///< In seconds.
    int periods = 2;   ///< The number of eyes side by side, from 1 to 10.

    bool operator==(const EyeProperties&) const = default;
};

class EyeDiagramDialog : public QDialog {
public:
    /// `apply` gets the values whenever Apply finds them changed.
    EyeDiagramDialog(QWidget* owner, double baudRate, EyeProperties properties, Notation notation,
                     std::function<void(const EyeProperties&)> apply);

    /// Reads the delay as typed, and writes it back as a plain number.
    void Apply();
    /// Up or down by a tenth of a bit period; one that comes close to 0 becomes exactly 0.
    void StepDelay(int steps);
    EyeProperties Typed() const;

private:
    void UpdateApplyState();

    double delayStep_;
    Notation notation_;
    std::function<void(const EyeProperties&)> apply_;
    EyeProperties applied_;
    QLineEdit* delay_;
    QSpinBox* periods_;
    QPushButton* applyButton_;
};

}  // namespace vorna
