/*
 * Shows a MOSFET's instance line both as one text and as separate fields, and keeps the two in
 * step while the user types in either. An edit of the line is parsed into parsed_ and spread over
 * the fields; an edit of a field goes into parsed_, from which the line is composed anew. The line
 * is what the dialog returns.
 */
#include "text_and_parts/editor/components/monolithic_mosfet_dialog.h"

#include <QLineEdit>

#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "text_and_parts/editor/components/mosfet_line.h"

namespace vorna {
namespace {

constexpr int kLineWidth = 420;

/// The fields, each with its parameter's place in the line; -1 for the model.
struct MosfetField {
    const char* label;
    int parameter;
};

// The numbers index kMosfetParameters, where 0 is "l" and 6 is "m", so a change of order there
// must be repeated here.
constexpr MosfetField kFields[] = {
    {"Model Name:", -1},
    {"Length(L):", 0},
    {"Width(W):", 1},
    {"Drain Area(AD):", 2},
    {"Source Area(AS):", 3},
    {"Drain Perimeter(PD):", 4},
    {"Source Perimeter(PS):", 5},
    {"No. Parallel Devices(M):", 6},
};

class MonolithicMosfetDialog {
public:
    MonolithicMosfetDialog(std::string_view instanceName, std::string line)
        : dialog_(ToQString("Monolithic MOSFET - " + std::string(instanceName))) {
        Form form = dialog_.Body();
        line_ = form.Add("", new QLineEdit(ToQString(line)));
        line_->setMinimumWidth(kLineWidth);
        // textEdited reports typing but not setText. With textChanged, the two handlers would set
        // each other off.
        QObject::connect(line_, &QLineEdit::textEdited, &dialog_, [this] { OnLineChanged(); });
        for (const MosfetField& field : kFields) {
            QLineEdit* edit = form.Add(field.label, new QLineEdit);
            QObject::connect(edit, &QLineEdit::textEdited, &dialog_, [this] { OnFieldChanged(); });
            fields_.push_back(edit);
        }
        // Needs all fields in place, as it fills them from the initial line.
        OnLineChanged();
    }

    std::optional<std::string> Run() {
        if (!dialog_.Run()) return std::nullopt;
        // A line typed by hand is returned as it stands, without being composed anew.
        return ToLatin1(line_->text());
    }

private:
    /// Shows the line's parameters in the fields.
    void OnLineChanged() {
        parsed_ = ParseMosfetLine(ToLatin1(line_->text()));
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const int parameter = kFields[i].parameter;
            const std::string& text = parameter < 0 ? parsed_.model : parsed_.values[parameter];
            // Setting even the same text would reset the field's cursor and undo history.
            if (fields_[i]->text() != ToQString(text)) fields_[i]->setText(ToQString(text));
        }
    }

    /// Writes the line anew from the fields; settings without a field stay in it.
    void OnFieldChanged() {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const int parameter = kFields[i].parameter;
            std::string& text = parameter < 0 ? parsed_.model : parsed_.values[parameter];
            // An emptied field takes its parameter out of the line. Typing 2u as the width of "NM
            // l=1u" gives "NM l=1u w=2u".
            text = ToLatin1(fields_[i]->text());
        }
        line_->setText(ToQString(ComposeMosfetLine(parsed_)));
    }

    FormDialog dialog_;
    QLineEdit* line_;
    std::vector<QLineEdit*> fields_;
    // Between edits this also carries the settings that have no field, such as "nrd" and "off";
    // OnFieldChanged relies on it to keep them.
    MosfetLine parsed_;
};

}  // namespace

std::optional<std::string> RunMonolithicMosfetDialog(std::string_view instanceName,
                                                     std::string line) {
    return MonolithicMosfetDialog(instanceName, std::move(line)).Run();
}

}  // namespace vorna
