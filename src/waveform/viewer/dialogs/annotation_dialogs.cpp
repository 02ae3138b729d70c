/*
 * Builds two modal forms, one for the look of an annotation and one for a text on the plot, from
 * combo boxes for colour, pen style and unit. Each form edits a local copy of the requested
 * values, and the AcceptWhen callback moves the state of the controls into that copy. The copy is
 * returned only after acceptance, and an existing annotation that comes out equal to the request
 * counts as no answer. The combos work in row numbers, which are converted to table positions,
 * line styles or unit strings when they are read.
 */
#include "waveform/viewer/dialogs/annotation_dialogs.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>

#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "shell/controls/omega_edit.h"
#include "shell/controls/omega_text.h"

namespace vorna {
namespace {

constexpr QSize kSwatchSize(72, 14);
constexpr QSize kSampleSize(120, 14);

/// The colours of the table from the axis colour on; item k shows entry k + 1.
class AnnotationColorCombo : public QComboBox {
public:
    explicit AnnotationColorCombo(const WaveformColorTable& colors) {
        setIconSize(kSwatchSize);
        // Entry 0 is left out, which is why ColorIndex() and SetColorIndex() shift by one.
        for (std::size_t entry = 1; entry < colors.entries.size(); ++entry) {
            QPixmap swatch(kSwatchSize);
            swatch.fill(ToQColor(colors.entries[entry]));
            // drawRect() with a one-pixel pen reaches one pixel beyond the width and height, so
            // the rectangle is shrunk to keep its right and bottom edges inside. The temporary
            // painter ends with the statement, before the pixmap goes into the icon.
            QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
            QIcon icon(swatch);
            // Without a pixmap of its own for the selected state, Qt would derive a tinted one and
            // the colour under the highlight would look different.
            icon.addPixmap(swatch, QIcon::Selected);
            addItem(icon, {});
        }
        setMaxVisibleItems(count());
    }

    std::size_t ColorIndex() const { return static_cast<std::size_t>(currentIndex()) + 1; }
    void SetColorIndex(std::size_t index) {
        // Index 3 chooses row 2. Index 0 would give row -1 and is clamped to row 0, so it reads
        // back as 1.
        setCurrentIndex(std::clamp<int>(static_cast<int>(index) - 1, 0, count() - 1));
    }
};

/// The five pen styles, drawn in the colour that the annotation will have.
class AnnotationStyleCombo : public QComboBox {
public:
    explicit AnnotationStyleCombo(const WaveformColorTable& colors) : colors_(colors) {
        setIconSize(kSampleSize);
        // The rows start without a picture; Recolor() has to run before the styles can be told
        // apart.
        for (int style = 0; style < 5; ++style) addItem({});
    }

    void Recolor(std::size_t colorIndex) {
        // The order must follow the values of LineStyle, because the style dialog converts between
        // row number and LineStyle by a cast.
        constexpr Qt::PenStyle kPens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
        const QColor color =
            ToQColor(colors_.entries[std::min(colorIndex, colors_.entries.size() - 1)]);
        for (int style = 0; style < count(); ++style) {
            QPixmap sample(kSampleSize);
            sample.fill(ToQColor(colors_.Background()));
            QPainter painter(&sample);
            painter.setPen(QPen(color, 1, kPens[style]));
            // Half the height, 7, serves as the vertical centre and as the margin at both ends:
            // the line runs from x = 7 to x = 113.
            const int middle = kSampleSize.height() / 2;
            painter.drawLine(middle, middle, kSampleSize.width() - middle, middle);
            // The painter must let go of the pixmap before it is copied into the icon.
            painter.end();
            QIcon icon(sample);
            icon.addPixmap(sample, QIcon::Selected);
            setItemIcon(style, icon);
        }
    }

private:
    const WaveformColorTable& colors_;
};

/// The pane's units, with the last one that equals `unit` chosen.
QComboBox* UnitCombo(const std::vector<std::string>& units, const std::string& unit,
                     bool useOmega) {
    auto* combo = new QComboBox;
    for (const std::string& each : units)
        combo->addItem(OmegaDisplayText(ToQString(each), useOmega));
    // Adding the first item makes it current, so the choice is cleared; a unit that matches
    // nothing then leaves the combo empty.
    combo->setCurrentIndex(-1);
    // Searching from the end, units "V", "A", "v" with `unit` "V" choose row 2, as case is
    // ignored.
    for (std::size_t index = units.size(); index-- > 0;) {
        if (EqualsNoCase(units[index], unit)) {
            combo->setCurrentIndex(static_cast<int>(index));
            break;
        }
    }
    return combo;
}

// Takes the string from `units` and not from the combo, whose text may have been altered for
// display. No choice, row -1, gives an empty unit.
std::string ChosenUnit(const QComboBox& combo, const std::vector<std::string>& units) {
    const int index = combo.currentIndex();
    return index >= 0 && static_cast<std::size_t>(index) < units.size() ? units[index] : "";
}

}  // namespace

std::optional<AnnotationStyle> RunAnnotationStyleDialog(const AnnotationStyleRequest& request,
                                                        const WaveformColorTable& colors) {
    AnnotationStyle style = request.style;
    FormDialog dialog(request.defaults ? "Annotation Defaults" : "Annotation Line/Color");
    Form form = dialog.Body();
    auto* lineStyle = form.Add("Line Style:", new AnnotationStyleCombo(colors));
    auto* color = form.Add("Color:", new AnnotationColorCombo(colors));
    QComboBox* unit = form.Add("Vertical Units:", UnitCombo(request.units, style.unit, true));
    lineStyle->setCurrentIndex(static_cast<int>(style.lineStyle));
    color->SetColorIndex(style.colorIndex);
    // The first drawing is explicit because the colour was set before the signal was connected.
    lineStyle->Recolor(color->ColorIndex());
    QObject::connect(color, &QComboBox::currentIndexChanged, lineStyle,
                     [lineStyle, color] { lineStyle->Recolor(color->ColorIndex()); });
    if (!request.defaults) {
        dialog.AddButton("Delete this Object", [&] {
            // The flag takes part in the comparison at the end, so a deletion counts as a change
            // even if nothing else was touched.
            style.deleteRequested = true;
            dialog.accept();
        });
    }
    dialog.AcceptWhen([&] {
        style.lineStyle = ClampLineStyle(lineStyle->currentIndex());
        style.colorIndex = color->ColorIndex();
        style.unit = ChosenUnit(*unit, request.units);
        return true;
    });
    // The unit is compared as it was read back. One that was spelled in another case, or matched
    // no axis, therefore makes OK return an answer.
    if (!dialog.Run() || style == request.style) return std::nullopt;
    return style;
}

std::optional<PlotText> RunPlotTextDialog(const PlotTextRequest& request,
                                          const WaveformColorTable& colors) {
    PlotText text = request.text;
    FormDialog dialog("Annotate the plot with text");
    Form form = dialog.Body();
    auto* field = form.Add("", new COmegaEdit(request.useOmega));
    field->SetEditable(true);
    field->SetText(ToQString(text.text));
    field->setMinimumWidth(360);
    field->setFocus();
    auto* color = form.Add("Color:", new AnnotationColorCombo(colors));
    color->SetColorIndex(text.colorIndex);
    QComboBox* unit =
        form.Add("Vertical Units:", UnitCombo(request.units, text.unit, request.useOmega));
    if (request.exists) {
        dialog.AddButton("Delete this Text", [&] {
            text.deleteRequested = true;
            dialog.accept();
        });
    }
    dialog.AcceptWhen([&] {
        text.text = ToLatin1(field->Text());
        text.colorIndex = color->ColorIndex();
        text.unit = ChosenUnit(*unit, request.units);
        return true;
    });
    dialog.setSizeGripEnabled(true);
    dialog.adjustSize();
    dialog.setMinimumSize(dialog.sizeHint());
    // With the height capped at the hint and the minimum size set to it, the dialog can only be
    // made wider.
    dialog.setMaximumHeight(dialog.sizeHint().height());
    if (!dialog.Run()) return std::nullopt;
    // A new text is returned even when it equals the request, since accepting it is what creates
    // it.
    if (request.exists && text == request.text) return std::nullopt;
    return text;
}

}  // namespace vorna
