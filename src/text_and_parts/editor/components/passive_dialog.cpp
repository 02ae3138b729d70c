/*
 * Shows one table-driven form for four kinds of passive part and returns the component as edited.
 * The constructor builds the rows that kDescriptions gives for the kind; Run() then shows the form
 * and reads the line edits back. Meanwhile reference_ holds the values that the manufacturer and
 * part number stand for, and the edits are compared with it to decide whether that identity is
 * shown and whether it is kept. Select() replaces the fields, the edits and reference_ together
 * and accepts the dialog, so a picked part also leaves through Run().
 */
#include "text_and_parts/editor/components/passive_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <span>

#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "shell/app_context.h"
#include "shell/controls/omega_static.h"
#include "text_and_parts/editor/components/passive_values.h"
#include "text_and_parts/editor/stock/selection_dialog.h"
#include "text_and_parts/editor/stock/stock_libraries.h"

namespace vorna {
namespace {

using F = PartFields;
using R = PartRunResults;

/// An identity text is "Label: value". Its halves go into the form's two columns, so that its
/// colon lines up with those of the values below in any font.
struct IdentityHalves {
    std::string_view label;
    std::string_view value;
};

// Cuts just after the first colon: " Part Number: X1" gives "Part Number:" and "X1". Without a
// colon, find() gives npos, the minimum is size() - 1, and the whole text becomes the label with
// an empty value. For an empty text size() - 1 wraps to npos and the + 1 brings it back to 0, so
// both halves are empty.
IdentityHalves SplitIdentity(std::string_view text) {
    const std::size_t end = std::min(text.find(':'), text.size() - 1) + 1;
    return {TrimBlanks(text.substr(0, end)), TrimBlanks(text.substr(end))};
}

// One editable row. The pointer to member lets the same code fill the edit from PartFields and
// write it back.
struct ValueRow {
    const char* label;
    FieldText field;
    bool readOnly = false;
};

struct ResultRow {
    const char* label;
    std::string PartRunResults::*result;
};

/// Everything in which the four dialogs differ.
struct PassiveDescription {
    const char* caption;
    const char* group;
    const char* selectButton;
    std::span<const ValueRow> values;
    std::span<const ResultRow> results;
    const char* noPartsMessage;
    const char* noPartsTitle;
};

// The parallel resistance and capacitance are shown here but are not in StockValueFields() for a
// capacitor, so editing them leaves its identity alone.
constexpr ValueRow kCapacitorRows[] = {
    {"Capacitance[F]:", &F::value},
    {"Voltage Rating[V]:", &F::voltageRating},
    {"RMS Current Rating[A]:", &F::currentRating},
    {"Equiv. Series Resistance[ohm]:", &F::seriesResistance},
    {"Equiv. Series Inductance[H]:", &F::seriesInductance},
    {"Equiv. Parallel Resistance[ohm]:", &F::parallelResistance},
    {"Equiv. Parallel Capacitance[F]:", &F::parallelCapacitance},
    {"Mean Time Between Failures[hr]:", &F::mtbf},
    {"Parts Per Package:", &F::partsPerPackage},
};
constexpr ResultRow kCapacitorResults[] = {
    {"RMS Current:", &R::rmsCurrent},
    {"Peak-to-peak Current:", &R::peakCurrent},
    {"Peak Voltage:", &R::peakVoltage},
    {"Power Dissipation:", &R::dissipation},
};

constexpr ValueRow kInductorRows[] = {
    {"Inductance[H]:", &F::value},
    {"Peak Current[A]:", &F::currentRating},
    {"Series Resistance[ohm]:", &F::seriesResistance},
    {"Parallel Resistance[ohm]:", &F::parallelResistance},
    {"Parallel Capacitance[F]:", &F::parallelCapacitance},
};
// The peak current is read-only for a bead, yet it is still one of the compared stock values and
// Select() still writes it.
constexpr ValueRow kBeadRows[] = {
    {"Inductance[H]:", &F::value},
    {"Peak Current[A]:", &F::currentRating, true},
    {"Series Resistance[ohm]:", &F::seriesResistance},
    {"Parallel Resistance[ohm]:", &F::parallelResistance},
    {"Parallel Capacitance[F]:", &F::parallelCapacitance},
};
constexpr ValueRow kResistorRows[] = {
    {"Resistance[ohm]:", &F::value},
    {"Tolerance[%]:", &F::tolerance},
    {"Power Rating[W]:", &F::powerRating},
};
constexpr ResultRow kCurrentResults[] = {
    {"Peak Current:", &R::peakCurrent},
    {"RMS Current:", &R::rmsCurrent},
    {"Power Dissipation:", &R::dissipation},
};

/// In the order of PartKind.
constexpr PassiveDescription kDescriptions[] = {
    {"Capacitor", "Capacitor Properties", "Select Capacitor", kCapacitorRows, kCapacitorResults,
     "No capacitors found in the database.", "Stock Capacitor Selection"},
    {"Inductor", "Inductor Properties", "Select Inductor", kInductorRows, kCurrentResults,
     "No inductors found in the database.", "Stock Inductor Selection"},
    {"Ferrite Bead",
     "Inductor Properties",
     "Select Ferrite Bead",
     kBeadRows,
     {},
     "No rerrite beads found in the database.",
     "Stock Inductor Selection"},
    {"Resistor", "Resistor Properties", "Select Resistor", kResistorRows, kCurrentResults,
     "No resistors found in the database.", "Standard Resistor Selection"},
};

class PassiveDialog {
public:
    // The parameter is moved into component_ first, so reference_ and the dialog's title must be
    // initialised from the member. That works because component_ is declared before both of them.
    PassiveDialog(PartKind kind, PassiveComponent component, AppContext& context)
        : kind_(kind),
          description_(kDescriptions[static_cast<std::size_t>(kind)]),
          component_(std::move(component)),
          reference_(component_.fields),
          context_(context),
          notation_(context.Settings().NumberNotation()),
          useOmega_(context.Settings().waveforms.useOmegaForOhm),
          dialog_(ToQString(std::string(description_.caption) + " - " + component_.name)) {
        Form properties = dialog_.Body().Group(description_.group);
        AddIdentity(properties);
        AddValues(properties);
        if (kind_ == PartKind::Inductor) AddInductorControls(properties);
        if (kind_ == PartKind::FerriteBead) AddBeadFigures(properties);
        selectButton_ = properties.Button(description_.selectButton, [this] { Select(); });
        // Push buttons in a QDialog are auto-default, so without this Enter in a line edit could
        // start a stock search.
        selectButton_->setAutoDefault(false);
        // A coupled inductor can still have its values typed, but it cannot take a stock part.
        if (kind_ == PartKind::Inductor && component_.coupled) selectButton_->setEnabled(false);
        if (component_.results) AddResults(dialog_.Body().Group("Simulation Results"));
        // Both updates read the line edits and write to labels, so they have to follow the calls
        // above that create these.
        UpdateIdentity();
        UpdateBeadFigures();
    }

    // Cancel returns before anything typed is copied. Otherwise the comparison with reference_ is
    // by number and not by text: "1k" retyped as "1000" keeps the identity, while "1.1k" clears
    // it. After Select() the edits equal reference_, so the new part's identity stays.
    std::optional<PassiveComponent> Run() {
        if (!dialog_.Run()) return std::nullopt;
        component_.fields = ReadFields();
        if (!ReferenceValuesMatch(kind_, component_.fields, reference_, notation_)) {
            component_.fields.manufacturer.clear();
            component_.fields.partNumber.clear();
            // The type is shown as part of the identity for capacitors alone, so other kinds keep
            // whatever their field holds.
            if (kind_ == PartKind::Capacitor) component_.fields.type.clear();
        }
        // The box is null for other kinds and disabled when the phase dot cannot be changed. In
        // both cases component_.phaseDot stays as it came, so an empty optional does not turn into
        // false.
        if (phaseDot_ && phaseDot_->isEnabled()) component_.phaseDot = phaseDot_->isChecked();
        return component_;
    }

private:
    struct Edit {
        FieldText field;
        QLineEdit* edit;
    };

    // IdentityLabels() is called with empty fields just for its label halves. The value labels
    // stay blank until ShowIdentity() fills them.
    void AddIdentity(Form form) {
        const IdentityTexts texts = IdentityLabels({}, true);
        const auto row = [&form](std::string_view text) {
            return form.Add(ToQString(SplitIdentity(text).label), new QLabel);
        };
        manufacturer_ = row(texts.manufacturer);
        partNumber_ = row(texts.partNumber);
        // For other kinds type_ stays null, which ShowIdentity() tests before it writes.
        if (kind_ == PartKind::Capacitor) type_ = row(texts.type);
    }

    void AddValues(Form form) {
        const std::span<const FieldText> stockFields = StockValueFields(kind_);
        for (const ValueRow& row : description_.values) {
            auto* edit = form.Add(OmegaDisplayText(row.label, useOmega_), new QLineEdit);
            edit->setText(ToQString(component_.fields.*row.field));
            edit->setReadOnly(row.readOnly);
            // ReadFields() and Select() go through this list, so a row that is missing from it
            // would be neither saved nor filled from stock.
            edits_.push_back({row.field, edit});
            // Fields that no stock part sets need no watching, since they cannot put the identity
            // in doubt.
            if (std::ranges::find(stockFields, row.field) == stockFields.end()) continue;
            // textEdited comes from the user's typing and not from setText(), so filling the edits
            // in Select() does not run this. Each keystroke shows dashes at once, as a half-typed
            // number says nothing yet; the comparison waits for editingFinished, which brings the
            // identity back if the value is still equal.
            QObject::connect(edit, &QLineEdit::textEdited, &dialog_, [this] {
                ShowIdentityInDoubt();
                UpdateBeadFigures();
            });
            QObject::connect(edit, &QLineEdit::editingFinished, &dialog_,
                             [this] { UpdateIdentity(); });
        }
    }

    void AddInductorControls(Form form) {
        phaseDot_ = form.Check("Show Phase Dot", showPhaseDot_);
        phaseDot_->setChecked(component_.phaseDot.value_or(false));
        // An empty optional shows as an unchecked, disabled box. Run() relies on the disabled
        // state to leave the value alone.
        phaseDot_->setEnabled(component_.phaseDot.has_value() && !component_.coupled);
        auto* note = form.Add("", new COmegaStatic(useOmega_));
        note->setAlignment(Qt::AlignCenter);
        note->SetText(useOmega_ ? "(Series resistance defaults to 1mohm)"
                                : "(Series resistance defaults to 1milliOhm)");
        note->setVisible(!component_.coupled);
    }

    void AddBeadFigures(Form form) {
        impedance_ = form.Value(OmegaDisplayText("Impedance @ 100Mhz[ohm]:", useOmega_), {});
        peak_ = form.Value(OmegaDisplayText("Max Impedance[ohm]:", useOmega_), {});
        frequency_ = form.Value("Freq of Max. Impedance[MHz]:", {});
    }

    // The caller must have checked that component_.results holds a value, because it is
    // dereferenced for every row.
    void AddResults(Form form) {
        for (const ResultRow& row : description_.results) {
            auto* edit =
                form.Add(row.label, new QLineEdit(ToQString(*component_.results.*row.result)));
            edit->setReadOnly(true);
        }
    }

    /// The values as the edits hold them, with the identity of the part last taken from stock.
    PartFields ReadFields() const {
        // Starting from component_.fields keeps everything that has no row, the manufacturer and
        // part number among them.
        PartFields fields = component_.fields;
        for (const auto& [field, edit] : edits_) fields.*field = ToLatin1(edit->text());
        return fields;
    }

    // The identity comes from component_.fields, which typing does not change, so dashes can give
    // way to the same part again.
    void ShowIdentity(bool inDoubt) {
        const IdentityTexts texts = IdentityLabels(component_.fields, inDoubt);
        manufacturer_->setText(ToQString(SplitIdentity(texts.manufacturer).value));
        partNumber_->setText(ToQString(SplitIdentity(texts.partNumber).value));
        if (type_) type_->setText(ToQString(SplitIdentity(texts.type).value));
    }

    void ShowIdentityInDoubt() { ShowIdentity(true); }

    void UpdateIdentity() {
        ShowIdentity(!ReferenceValuesMatch(kind_, ReadFields(), reference_, notation_));
    }

    // Works from the texts as they stand, so the figures follow each keystroke. The three labels
    // exist for beads alone, hence the early return.
    void UpdateBeadFigures() {
        if (kind_ != PartKind::FerriteBead) return;
        const BeadFigures figures = BeadFiguresOf(ReadFields(), notation_);
        impedance_->setText(ToQString(figures.impedanceAt100MHz));
        peak_->setText(ToQString(figures.peakImpedance));
        frequency_->setText(ToQString(figures.peakFrequency));
    }

    /// Searches the stock parts near the values typed, and takes the one the user picks.
    void Select() {
        // The unrestricted query comes first, so an empty result here means that there are no
        // parts at all and the search can stop with a message.
        StockPartDatabase& database = context_.Shared<StockLibraries>().Parts(kind_);
        const PartFields typed = ReadFields();
        // Asks once for the file of a database that is not loaded, not once for each search.
        std::vector<PartRecord> found = database.Query({});
        if (found.empty()) {
            Ask({.text = description_.noPartsMessage, .title = description_.noPartsTitle});
            return;
        }
        // The queries widen and the first that finds something wins. The last one is unrestricted
        // like the query above, so the selection has parts to offer even when the typed value is
        // far from all of them.
        for (const PartQuery& query : StockQueries(kind_, typed, notation_)) {
            found = database.Query(query);
            if (!found.empty()) break;
        }
        const PartSelection selection = RunPartSelection(kind_, std::move(found), context_);
        // Quitting the selection cancels this dialog as well, and Run() returns nothing. Leaving
        // it without a choice comes back here with the typed values intact.
        if (selection.quit) return dialog_.reject();
        if (!selection.chosen) return;

        // Built on the typed values, so fields that the part does not set keep what the user
        // entered.
        const PartFields picked = WithStockPart(kind_, typed, *selection.chosen, notation_);
        for (const auto& [field, edit] : edits_) edit->setText(ToQString(picked.*field));
        // Run() overlays the edits on component_.fields and compares them with reference_, so both
        // must change along with the edits. With the old reference_ the new values would count as
        // edited and the new part would lose its manufacturer and part number. As reference_ takes
        // the formatted texts, rounding in them makes no difference.
        component_.fields = picked;
        reference_ = picked;
        UpdateIdentity();
        dialog_.accept();
    }

    PartKind kind_;
    // Refers to an entry of the static kDescriptions table.
    const PassiveDescription& description_;
    PassiveComponent component_;
    PartFields reference_;  ///< The values of the part last taken from stock.
    AppContext& context_;
    Notation notation_;
    bool useOmega_;
    bool showPhaseDot_ = false;  ///< Only a place for the form to store to; the box is read.

    FormDialog dialog_;
    std::vector<Edit> edits_;
    QLabel* manufacturer_ = nullptr;
    QLabel* partNumber_ = nullptr;
    QLabel* type_ = nullptr;
    QCheckBox* phaseDot_ = nullptr;
    QPushButton* selectButton_ = nullptr;
    QLabel* impedance_ = nullptr;
    QLabel* peak_ = nullptr;
    QLabel* frequency_ = nullptr;
};

}  // namespace

std::optional<PassiveComponent> RunPassiveDialog(PartKind kind, PassiveComponent component,
                                                 AppContext& context) {
    return PassiveDialog(kind, std::move(component), context).Run();
}

}  // namespace vorna
