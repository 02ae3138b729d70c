/*
 * Edits one part record in a modal form whose rows come from a table for the kind of part. Each
 * table row names a record member, and the member's type decides whether its line edit becomes a
 * text, integer or number field. A field consists of the edit and three functions that show the
 * value, take it over and check the text. They all work on a copy of the record, which replaces
 * the caller's record only when the dialog is confirmed.
 */
#include "text_and_parts/editor/parts/part_record_dialog.h"

#include <fmt/printf.h>

#include <QLineEdit>
#include <QWidget>
#include <span>

#include "base/number_parse.h"
#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "settings/profile_settings.h"
#include "shell/status_line.h"

namespace vorna {
namespace {

struct RecordField {
    const char* label;  ///< Latin-1.
    PartField field;
    double scale = 1;  ///< From the record's unit to the one shown.
    bool lastInTabOrder = false;
};

constexpr PartField kManufacturer = &PartRecord::manufacturer;
constexpr PartField kPartNumber = &PartRecord::partNumber;

constexpr RecordField kCapacitorFields[] = {
    {"Manufacturer:", kManufacturer},
    {"Part Number:", kPartNumber},
    {.label = "Type:", .field = &PartRecord::type, .lastInTabOrder = true},
    {"Capacitance[\265F]:", &PartRecord::value, 1e6},
    {"Voltage Rating[V]:", &PartRecord::voltageRating},
    {"RMS current Rating[A]:", &PartRecord::currentRating},
    {"Equiv. Series Resistance[ohm]:", &PartRecord::seriesResistance},
    {"Parasitic Series Inductance[nH]:", &PartRecord::seriesInductance, 1e9},
    {"Parts per Package:", &PartRecord::partsPerPackage},
    {"Mean Time Between Failure[hr]:", &PartRecord::mtbf},
};

constexpr RecordField kInductorFields[] = {
    {"Manufacturer:", kManufacturer},
    {"Part Number:", kPartNumber},
    {"Inductance[\265H]:", &PartRecord::value, 1e6},
    {"Peak Current[A]:", &PartRecord::currentRating},
    {"Series Resistance[ohm]:", &PartRecord::seriesResistance},
    {"Parallel Resistance[ohm]:", &PartRecord::parallelResistance},
    {"Parallel Capacitance[pF]:", &PartRecord::parallelCapacitance, 1e12},
};

constexpr RecordField kResistorFields[] = {
    {"Manufacturer:", kManufacturer},
    {"Part Number:", kPartNumber},
    {"Resistance[ohm]:", &PartRecord::value},
    {"Power[W]:", &PartRecord::powerRating},
    {"Tolerance[%]:", &PartRecord::tolerance, 100},
};

struct RecordDialogDescription {
    const char* caption;
    std::span<const RecordField> fields;
};

// Ferrite beads share the inductor's caption and fields; the kinds differ in the list's columns,
// not here.
RecordDialogDescription Describe(PartKind kind) {
    switch (kind) {
        case PartKind::Capacitor: return {"Capacitor Database Record", kCapacitorFields};
        case PartKind::Inductor:
        case PartKind::FerriteBead: return {"Inductor Database Record", kInductorFields};
        case PartKind::Resistor: return {"Resistor Database Record", kResistorFields};
    }
    return {};
}

/// A number in the unit shown. A text that was not edited leaves the value exactly as it was.
Field NumberField(QLineEdit* edit, float& value, double scale) {
    // The text is computed from the current value at each call, so the same function serves to
    // fill the edit and to tell later whether the user changed it.
    const auto shown = [&value, scale] {
        return ToQString(fmt::sprintf("%.6g", static_cast<float>(value * scale)));
    };
    return {
        edit, [edit, shown] { edit->setText(shown()); },
        [edit, shown, &value, scale] {
            // Six digits do not always hold the whole float. A stored 1.2345678 is shown as
            // 1.23457, and reading that back would change a record the user had only looked at.
            if (edit->text() == shown()) return;
            if (const auto number = ParseDouble(ToLatin1(edit->text()))) {
                // This undoes the scaling of the display: with a scale of 1e6, an entered 4.7 is
                // stored as about 4.7e-6.
                value = static_cast<float>(*number) * static_cast<float>(1 / scale);
            }
        },
        [edit] {
            // The check returns the message to show; an empty one means that the text is accepted.
            return std::string(ParseDouble(ToLatin1(edit->text())) ? "" : "Please enter a number.");
        }};
}

Field IntegerField(QLineEdit* edit, std::int32_t& value) {
    return {edit, [edit, &value] { edit->setText(QString::number(value)); },
            [edit, &value] {
                // A text that does not parse leaves the old count in place.
                if (const auto number = ParseInteger(ToLatin1(edit->text()))) value = *number;
            },
            [edit] {
                return std::string(
                    ParseInteger(ToLatin1(edit->text())) ? "" : "Please enter an integer.");
            }};
}

Field TextField(QLineEdit* edit, std::string& value) {
    return {edit, [edit, &value] { edit->setText(ToQString(value)); },
            [edit, &value] { value = ToLatin1(edit->text()); }};
}

}  // namespace

bool EditPartRecord(PartKind kind, PartRecord& record, const ProfileSettings& settings,
                    QWidget* parent) {
    const auto [caption, fields] = Describe(kind);
    FormDialog dialog(caption, parent);
    Form form = dialog.Body();
    // The fields keep references to members of this copy, so it has to live until the dialog has
    // run. Cancelling simply drops it.
    PartRecord edited = record;
    std::vector<QLineEdit*> tabOrder, tabbedLast;
    for (const RecordField& row : fields) {
        QString label = ToQString(row.label);
        // Only the label on screen changes with this setting; the value and its scale do not.
        if (settings.waveforms.useOmegaForOhm) label = WithOmegaUnits(label);
        auto* edit = form.Add(label, new QLineEdit);
        // QLineEdit otherwise limits its text to 32767 characters and would cut a longer one when
        // it is filled.
        edit->setMaxLength(std::numeric_limits<int>::max());
        (row.lastInTabOrder ? tabbedLast : tabOrder).push_back(edit);
        std::visit(
            [&](auto member) {
                using Member = decltype(member);
                // The branch is chosen at compile time, as each field function takes a reference
                // to a different member type and the other calls would not compile. Whatever is
                // neither a text nor a count is treated as a float.
                if constexpr (std::is_same_v<Member, PartText>) {
                    form.Fields().Add(TextField(edit, edited.*member));
                } else if constexpr (std::is_same_v<Member, PartCount>) {
                    form.Fields().Add(IntegerField(edit, edited.*member));
                } else {
                    form.Fields().Add(NumberField(edit, edited.*member, row.scale));
                }
            },
            row.field);
    }
    // Each edit is chained to the one before it, so the loop starts at the second. The edits set
    // aside in tabbedLast are not part of this chain.
    for (std::size_t index = 1; index < tabOrder.size(); ++index) {
        QWidget::setTabOrder(tabOrder[index - 1], tabOrder[index]);
    }
    for (QLineEdit* edit : tabbedLast) dialog.TabAfterButtons(edit);
    if (!dialog.Run()) return false;
    record = std::move(edited);
    return true;
}

}  // namespace vorna
