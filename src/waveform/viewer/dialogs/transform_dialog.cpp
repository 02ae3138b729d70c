/*
 * Asks for the traces and settings of a Fourier transform or, in a shorter form, of an impulse
 * response. The answer starts as a copy of the request's choices and extent, so whatever the short
 * form does not ask for comes back as it was given. The time range is held as text in two fields:
 * the radio buttons fill them or open them for typing, and OK parses them whichever button is
 * chosen. The two spin boxes hold the displayed count and translate it to the exponent or number
 * of passes that the answer stores.
 */
#include "waveform/viewer/dialogs/transform_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "base/number_format.h"
#include "base/number_parse.h"
#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "waveform/data/spectra/fft_file.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/dialogs/add_traces_dialog.h"
#include "waveform/viewer/model/dialogs/fft_fields.h"

namespace vorna {
namespace {

/// A sample count typed or stepped: always a power of two within the limits.
class SampleCountBox : public QSpinBox {
public:
    explicit SampleCountBox(int exponent) {
        // The value is the count itself and the exponent is derived from it: exponent 14 shows as
        // 1 << 14 = 16384.
        setRange(1 << kFewestSamplesExponent, 1 << kMostSamplesExponent);
        setValue(1 << exponent);
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        // Once typing is done, the count is replaced by the power of two that SamplesExponentFor
        // picks for it.
        connect(this, &QSpinBox::editingFinished, this, [this] { setValue(1 << Exponent()); });
    }

    int Exponent() const { return SamplesExponentFor(value()); }

    // A step moves the exponent and not the count, so one step up from 16384 gives 32768. The
    // clamp also keeps the shift below from getting a negative or too large exponent.
    void stepBy(int steps) override {
        const int exponent =
            std::clamp(Exponent() + steps, kFewestSamplesExponent, kMostSamplesExponent);
        setValue(1 << exponent);
    }

protected:
    // Read as a floating-point number, so that a form such as "1e4" works as well; an empty text
    // counts as 0.
    int valueFromText(const QString& text) const override {
        return 1 << SamplesExponentFor(text.toDouble());
    }
    // Wider than the base class, which takes whole numbers only: any text that reads as a number
    // passes, and so does an empty one, so that the field can be cleared before typing.
    QValidator::State validate(QString& text, int&) const override {
        bool number = false;
        text.toDouble(&number);
        return number || text.isEmpty() ? QValidator::Acceptable : QValidator::Invalid;
    }
};

/// 2p + 1 points of binomial smoothing.
class SmoothingBox : public QSpinBox {
public:
    explicit SmoothingBox(int passes) {
        // 1 to 101 points stand for 0 to 50 passes. Starting from an odd number, steps of 2 keep
        // it odd.
        setRange(1, 101);
        setSingleStep(2);
        setValue(2 * passes + 1);
        // An even number can still be typed. Going through Passes and back turns it into an odd
        // one: 2 passes give 5 points.
        connect(this, &QSpinBox::editingFinished, this, [this] { setValue(2 * Passes() + 1); });
    }

    int Passes() const { return SmoothingPassesFor(value()); }
};

}  // namespace

std::optional<TransformDialogAnswer> RunTransformDialog(const TransformDialogRequest& request) {
    TransformDialogAnswer answer{{}, request.choices, request.extentStart, request.extentEnd};
    const bool fft = !request.impulseResponse;
    FormDialog dialog(fft ? "Select Waveforms to include in FFT"
                          : "Impulse Response:  Select Waveforms to include in FFT");
    Form form = dialog.Body();
    auto* heading = form.Note("Ctrl-Click to toggle");
    auto* list = form.Add("", new QListWidget);
    heading->setBuddy(list);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setMinimumSize(440, 160);
    for (std::size_t index = 0; index < request.names.size(); ++index) {
        auto* item = new QListWidgetItem(ToQString(request.names[index]), list);
        // If preselected is shorter than the names, the remaining traces start unselected.
        item->setSelected(index < request.preselected.size() && request.preselected[index]);
    }
    FitTraceListColumns(*list);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);

    auto* samples = form.Add(fft ? "Number of data point samples in time:"
                                 : "Number of data point samples in frequency:",
                             new SampleCountBox(request.choices.samplesExponent));

    // These stay null for the impulse response, so each use of them has to be reached for an FFT
    // only.
    QLineEdit* start = nullptr;
    QLineEdit* end = nullptr;
    QButtonGroup* ranges = nullptr;
    SmoothingBox* smoothing = nullptr;
    QComboBox* window = nullptr;
    QDoubleSpinBox* beta = nullptr;
    if (fft) {
        Form range = form.Group("Time range to include");
        ranges = new QButtonGroup(&dialog);
        const char* texts[] = {"Use Extent of Simulation Data", "Use current zoom Extent",
                               "Specify a time range"};
        // The ids follow the order of the texts and are what follow tests: 0 for the extent, 1 for
        // the zoom, 2 for a typed range.
        for (int id = 0; id < 3; ++id)
            ranges->addButton(range.Add("", new QRadioButton(texts[id])), id);
        start = range.Add("Start Time:", new QLineEdit);
        end = range.Add("End Time:", new QLineEdit);

        Form smooth = form.Group("Binomial Smoothing done before FFT and windowing");
        smoothing =
            smooth.Add("Number of Points:", new SmoothingBox(request.choices.smoothingPasses));

        Form windowing = form.Group("Windowing  (All window functions normalized to unit area)");
        window = windowing.Add("Windowing Function:", new QComboBox);
        for (std::string_view name : kFftWindowNames) window->addItem(ToQString(name));
        // The index stands for the FftWindow here and again on OK, so kFftWindowNames must be in
        // the order of the enum.
        window->setCurrentIndex(static_cast<int>(request.choices.window));
        beta = windowing.Add("Kaiser-Bessel Parameter Beta:", new QDoubleSpinBox);
        beta->setRange(1, 1000);
        beta->setDecimals(3);
        beta->setValue(ClampKaiserBeta(request.choices.beta));
        form.Note(
            "NOTE:  Fourier components are normalized to\ncorrespond to the time domain RMS "
            "amplitude.");
        form.Note("NOTE:  The DC component is removed before windowing.");
    } else {
        form.Note("NOTE:  Normalization is to a 1 Volt-second area input delta function.");
    }

    const auto showRange = [&](double from, double to) {
        start->setText(ToQString(FormatValueWithSuffix(from, "s", request.notation)));
        end->setText(ToQString(FormatValueWithSuffix(to, "s", request.notation)));
    };
    // Brings the dependent fields in line with the radio buttons and the window. Extent and zoom
    // overwrite both texts and disable them; the typed range leaves the last texts in place as a
    // starting point. Beta can be edited for the Kaiser-Bessel window only.
    const auto follow = [&] {
        if (!fft) return;
        const int choice = ranges->checkedId();
        if (choice == 0) showRange(request.extentStart, request.extentEnd);
        if (choice == 1) showRange(request.zoomStart, request.zoomEnd);
        EnableRow(*start, choice == 2);
        EnableRow(*end, choice == 2);
        EnableRow(*beta, window->currentIndex() == static_cast<int>(FftWindow::KaiserBessel));
    };
    if (fft) {
        // setChecked does not emit idClicked, so follow has to be called by hand, here at the end
        // of the set-up and again after a reset.
        ranges->button(0)->setChecked(true);
        QObject::connect(ranges, &QButtonGroup::idClicked, &dialog, follow);
        QObject::connect(window, &QComboBox::currentIndexChanged, &dialog, follow);
        dialog.AddButton("Reset to Default Values", [&] {
            // Takes the defaults of the struct and not the choices the dialog was opened with:
            // 16384 samples, 5 smoothing points and no window.
            const TransformChoices defaults;
            samples->setValue(1 << defaults.samplesExponent);
            smoothing->setValue(2 * defaults.smoothingPasses + 1);
            window->setCurrentIndex(static_cast<int>(defaults.window));
            beta->setValue(defaults.beta);
            ranges->button(0)->setChecked(true);
            follow();
        });
    }
    follow();

    dialog.AcceptWhen([&] {
        // The rows are in the order of the names, as the list is not sorted, so the row number
        // serves as the index.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected()) answer.chosen.push_back(request.names[row]);
        }
        answer.choices.samplesExponent = samples->Exponent();
        if (fft) {
            // Refreshes the texts of an extent or zoom range once more, because the two fields are
            // what is parsed next.
            follow();
            answer.choices.smoothingPasses = smoothing->Passes();
            answer.choices.window = static_cast<FftWindow>(window->currentIndex());
            answer.choices.beta = ClampKaiserBeta(beta->value());
            answer.start = ParseValueWithSuffix(ToLatin1(start->text()), request.notation);
            answer.end = ParseValueWithSuffix(ToLatin1(end->text()), request.notation);
            try {
                // The extent may run backwards, so its ends are put in order for the check; start
                // and end are passed as entered.
                CheckFftTimeRange(std::min(request.extentStart, request.extentEnd),
                                  std::max(request.extentStart, request.extentEnd), answer.start,
                                  answer.end);
            } catch (const WaveformError& error) {
                ShowMessage(error.what());
                // The names were added above and will be added again at the next OK, so without
                // this they would appear twice.
                answer.chosen.clear();
                return false;
            }
        }
        return true;
    });
    if (!dialog.Run()) return std::nullopt;
    return answer;
}

}  // namespace vorna
