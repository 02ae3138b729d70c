/*
 * Edits an independent voltage or current source in a form: its function and parameters, DC value,
 * AC values and parasitic properties, with a visibility check for each group. The controls are
 * tied to the dialog's own copies of the source and visibility; Store() brings those copies up to
 * date from the controls and Load() does the reverse. Picking another function stores first, then
 * relabels and enables the fields to suit. After an accepted run, Result() composes the source's
 * value text from the copies.
 */
#include "symbol/sources/advanced_source_dialog.h"

#include <QButtonGroup>

#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "settings/profile_settings.h"
#include "shell/controls/omega_text.h"
#include "symbol/sources/pwl_points_dialog.h"

namespace vorna {
namespace {

constexpr char kVisibleText[] = "Make this information visible on schematic:";

// One entry for each function, found by the numeric value of its kind, so entries and enumeration
// must keep the same order. A null caption means that this type of source lacks the function.
struct FunctionTexts {
    const char* voltageCaption;
    const char* currentCaption;
    /// A '#' stands for the source's unit; null where the function has no more parameters.
    std::array<const char*, kSourceParameterCount> labels;
};

/// In the order of `SourceFunctionKind`.
constexpr FunctionTexts kFunctionTexts[] = {
    {"(none)", "(none)", {}},
    {"PULSE(V1 V2 Tdelay Trise Tfall Ton Period Ncycles)",
     "PULSE(I1 I2 Tdelay Trise Tfall Ton Period Ncycles)",
     {"Vinitial[V]:", "Von[V]:", "Tdelay[s]:", "Trise[s]:", "Tfall[s]:", "Ton[s]:", "Tperiod[s]:",
      "Ncycles:"}},
    {"SINE(Voffset Vamp Freq Td Theta Phi Ncycles)",
     "SINE(Ioffset Iamp Freq Td Theta Phi Ncycles)",
     {"DC offset[#]:", "Amplitude[#]:", "Freq[Hz]:", "Tdelay[s]:", "Theta[1/s]:", "Phi[deg]:",
      "Ncycles:"}},
    {"EXP(V1 V2 Td1 Tau1 Td2 Tau2)",
     "EXP(I1 I2 Td1 Tau1 Td2 Tau2)",
     {"Vinitial[#]:", "Vpulsed[#]:", "Rise Delay[s]:", "Rise Tau[s]:", "Fall Delay[s]:",
      "Fall Tau[s]:"}},
    {"SFFM(Voff Vamp Fcar MDI Fsig)",
     "SFFM(Ioff Iamp Fcar MDI Fsig)",
     {"DC offset[#]:", "Amplitude[#]:", "Carrier Freq[Hz]:", "Modulation Index:",
      "Signal Freq[Hz]:"}},
    {"PWL(t1 v1 t2 v2...)",
     "PWL(t1 i1 t2 i2...)",
     {"time1[s]:", "value1[#]:", "time2[s]:", "value2[#]:", "time3[s]:", "value3[#]:", "time4[s]:",
      "value4[#]:"}},
    {nullptr,
     "TABLE(v1 i1 v2 i2...)",
     {"voltage1[V]:", "value1[A]:", "voltage2[V]:", "value2[A]:", "voltage3[V]:", "value3[A]:",
      "voltage4[V]:", "value4[A]:"}},
};

// Leaves out functions with a null caption, so a voltage source gets no TABLE. That entry is last,
// so skipping it does not shift the positions of the others against their kinds.
QStringList FunctionCaptions(bool isVoltage) {
    QStringList captions;
    for (const FunctionTexts& texts : kFunctionTexts) {
        if (const char* caption = isVoltage ? texts.voltageCaption : texts.currentCaption) {
            captions << caption;
        }
    }
    return captions;
}

/// Empty for a parameter that the source's function does not have.
QString ParameterLabel(const SourceSpec& spec, std::size_t index) {
    // The table's first two PULSE labels are written for voltage and have no '#', so a current
    // source gets "I1[A]:" and "I2[A]:" here instead.
    if (!spec.isVoltage && spec.kind == SourceFunctionKind::Pulse && index < 2) {
        return QString("I%1[A]:").arg(index + 1);
    }
    // Labels left out of the table are null and become an empty string, which the replacement
    // leaves empty. For a current source "Amplitude[#]:" turns into "Amplitude[A]:".
    QString label = kFunctionTexts[static_cast<std::size_t>(spec.kind)].labels[index];
    return label.replace('#', spec.isVoltage ? 'V' : 'A');
}

// Names a field that the function does not use: for SFFM, which has five labels, index 5 gives
// "Param6:". The last field stays blank unless the function is none.
QString UnusedParameterLabel(SourceFunctionKind kind, std::size_t index) {
    const bool isBlank = kind != SourceFunctionKind::None && index + 1 == kSourceParameterCount;
    return isBlank ? QString() : QString("Param%1:").arg(index + 1);
}

class AdvancedSourceDialog : public FormDialog {
public:
    AdvancedSourceDialog(const QString& title, SourceSpec spec, SourceVisibility visible,
                         const ProfileSettings& settings)
        : FormDialog(title),
          settings_(settings),
          spec_(std::move(spec)),
          visible_(visible),
          dcVisible_(visible.value) {
        // The groups must be built before UpdateFunctionControls() runs, because they set the
        // pointers it uses, and most of those have no initial value.
        std::vector<Form> columns = Body().Columns(2);
        AddFunctionGroup(columns[0].Group("Functions"));
        AddDcGroup(columns[1].Group("DC Value"));
        AddAcGroup(columns[1].Group("Small signal AC analysis(.AC)"));
        AddParasiticsGroup(columns[1].Group("Parasitic Properties"));
        UpdateFunctionControls();
    }

    SourceResult Result() const {
        SourceResult result{ComposeSourceValue(spec_), visible_};
        // The function group and the DC group each have their own check for the same value. With
        // no function the DC value is what appears, so its check decides.
        if (spec_.kind == SourceFunctionKind::None) result.visible.value = dcVisible_;
        return result;
    }

private:
    void AddFunctionGroup(Form form) {
        const QButtonGroup* kinds = form.Radios(spec_.kind, FunctionCaptions(spec_.isVoltage));
        connect(kinds, &QButtonGroup::idClicked, this, [this] { UpdateFunctionControls(); });
        for (std::size_t index = 0; index < kSourceParameterCount; ++index) {
            // An empty kind means no function, so each field starts with a numbered label until
            // the constructor's final update.
            QLineEdit* edit = form.Text(UnusedParameterLabel({}, index), spec_.parameters[index]);
            parameterEdits_[index] = edit;
            // Wide enough for every function, so that the fields stay where they are.
            LabelOf(*edit)->setMinimumWidth(fontMetrics().horizontalAdvance("Modulation Index:  "));
            LabelOf(*edit)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        pointsButton_ = form.Button({}, [this] { EditPoints(); });
        form.Check(kVisibleText, visible_.value);
    }

    void AddDcGroup(Form form) {
        form.Text("DC value:", spec_.dcValue);
        form.Check(kVisibleText, dcVisible_);
        // Keeps the whole group's widget, so that its edit and check can be disabled together.
        dcGroup_ = form.Widget();
    }

    void AddAcGroup(Form form) {
        form.Text("AC Amplitude:", spec_.acAmplitude);
        form.Text("AC Phase:", spec_.acPhase);
        form.Check(kVisibleText, visible_.value2);
    }

    void AddParasiticsGroup(Form form) {
        if (spec_.isVoltage) {
            form.Text(SeriesResistanceLabel(settings_), spec_.seriesResistance);
            form.Text("Parallel Capacitance[F]:", spec_.parallelCapacitance);
        } else {
            // Made for current sources alone; for a voltage source loadCheck_ stays null, which
            // UpdateFunctionControls() tests.
            loadCheck_ = form.Check("This is an active load:", spec_.isLoad);
        }
        form.Check(kVisibleText, visible_.spiceLine);
    }

    void UpdateFunctionControls() {
        // Stores first, because the kind just clicked is still in the controls and the lines below
        // read it from spec_.
        Fields().Store();
        const bool isTable = spec_.kind == SourceFunctionKind::Table;
        pointsButton_->setEnabled(TakesPoints(spec_.kind));
        pointsButton_->setText(isTable ? "Additional Table Points" : "Additional PWL Points");
        if (loadCheck_) loadCheck_->setEnabled(!isTable);
        dcGroup_->setEnabled(spec_.kind == SourceFunctionKind::None);
        for (std::size_t index = 0; index < kSourceParameterCount; ++index) {
            const QString label = ParameterLabel(spec_, index);
            QLineEdit& edit = *parameterEdits_[index];
            LabelOf(edit)->setText(label.isEmpty() ? UnusedParameterLabel(spec_.kind, index)
                                                   : label);
            // Fields beyond the function's parameters are disabled but not cleared, so their text
            // is still there if another function is picked.
            EnableRow(edit, !label.isEmpty());
        }
    }

    void EditPoints() {
        // The points dialog works on spec_, so typed values are stored before it opens and loaded
        // back once it is accepted.
        Fields().Store();
        if (RunPwlPointsDialog(spec_, settings_.NumberNotation())) Fields().Load();
    }

    // Held by reference, so the settings must outlive the dialog, which lives within
    // RunAdvancedSourceDialog().
    const ProfileSettings& settings_;
    SourceSpec spec_;
    SourceVisibility visible_;
    // The state of the DC group's check, begun from the same flag as the function group's and kept
    // apart until Result().
    bool dcVisible_;
    std::array<QLineEdit*, kSourceParameterCount> parameterEdits_;
    QPushButton* pointsButton_;
    QWidget* dcGroup_;
    QCheckBox* loadCheck_ = nullptr;
};

}  // namespace

// Empty when the dialog is dismissed, so the caller's source stays as it was. The title reads spec
// before spec is moved into the dialog.
std::optional<SourceResult> RunAdvancedSourceDialog(const std::string& instanceName,
                                                    SourceSpec spec, SourceVisibility visible,
                                                    const ProfileSettings& settings) {
    const QString title =
        spec.isVoltage ? "Independent Voltage Source - " : "Independent Current Source - ";
    AdvancedSourceDialog dialog(title + ToQString(instanceName), std::move(spec), visible,
                                settings);
    if (!dialog.Run()) return std::nullopt;
    return dialog.Result();
}

// The profile setting decides whether the unit is shown as an omega or spelled out.
QString SeriesResistanceLabel(const ProfileSettings& settings) {
    return OmegaDisplayText("Series Resistance[ohm]:", settings.waveforms.useOmegaForOhm);
}

}  // namespace vorna
