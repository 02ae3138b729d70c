/*
 * Edits a net label through a free text field, two presets and a port type. The presets hold no
 * state of their own: choosing one fills the name and port type, and each change of those sets the
 * preset buttons anew. On acceptance ConfirmName checks the stored label and may refuse it, which
 * keeps the dialog open.
 */
#include "schematic/editor/properties/net_name_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "base/text.h"
#include "platform/artwork.h"
#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "schematic/editor/editing/net_name_check.h"
#include "schematic/model/nets/bus_names.h"
#include "symbol/dialogs/instance_name_check.h"

namespace vorna {
namespace {

constexpr int kLongestName = 62;

class NetNameDialog : public FormDialog {
public:
    explicit NetNameDialog(NetLabel& label)
        : FormDialog("Net Name"), label_(label), initialName_(label.name) {
        Form form = Body();
        auto* rows = new QGridLayout(form.Add("", new QWidget));
        rows->setContentsMargins({});
        ground_ = AddPreset(*rows, "ground", "GND(global node 0)", "0");
        common_ = AddPreset(*rows, "common", "COM", "COM");
        AddRow(*rows, "net-label", name_, [this] { SelectName(); });
        name_->setAccessibleName("Net name");
        // A label that is already longer than the limit keeps its length, or the field would cut
        // it: a name of 80 characters raises the maximum to 80.
        name_->setMaxLength(std::max(kLongestName, static_cast<int>(label.name.size())));
        Fields().Add({name_, [this] { name_->setText(ToQString(label_.name)); },
                      [this] { label_.name = TrimBlanks(ToLatin1(name_->text())); }});
        port_ =
            form.Choice("Port Type:", label.portKind, {"None", "Input", "Output", "Bi-Direct."});
        form.Note("(Port type is only visible if drawn at the end of a wire.)");

        connect(name_, &QLineEdit::textChanged, this, [this] { ShowPreset(); });
        connect(port_, &QComboBox::currentIndexChanged, this, [this] { ShowPreset(); });
        AcceptWhen([this] { return ConfirmName(); });
        ShowPreset();
        SelectName();
    }

private:
    void AddRow(QGridLayout& rows, const char* icon, QWidget* control, std::function<void()> act) {
        auto* picture = new QToolButton;
        picture->setIcon(Icon(icon));
        picture->setIconSize({24, 24});
        picture->setAutoRaise(true);
        picture->setFocusPolicy(Qt::NoFocus);
        connect(picture, &QToolButton::clicked, this, std::move(act));
        // Each row holds two widgets, so with two rows filled the count is 4 and the next row is
        // 2.
        const int row = rows.count() / 2;
        rows.addWidget(picture, row, 0);
        rows.addWidget(control, row, 1);
    }

    QRadioButton* AddPreset(QGridLayout& rows, const char* icon, const char* text,
                            const char* name) {
        const auto choose = [this, name] {
            name_->setText(name);
            port_->setCurrentIndex(static_cast<int>(PortKind::None));
            // Clicking a preset that is already chosen switches its button off without changing
            // the text, so no change signal comes. This call switches it on again.
            ShowPreset();
        };
        auto* button = new QRadioButton(text);
        // Exclusive buttons would not let the last one be switched off, but a name such as "out"
        // needs both off.
        button->setAutoExclusive(false);
        connect(button, &QRadioButton::clicked, this, choose);
        AddRow(rows, icon, button, choose);
        return button;
    }

    void SelectName() {
        name_->setFocus();
        name_->selectAll();
    }

    void ShowPreset() {
        const bool plain = port_->currentIndex() == static_cast<int>(PortKind::None);
        const QString name = name_->text().toUpper();
        ground_->setChecked(plain && (name == "0" || name == "GND"));
        common_->setChecked(plain && name == "COM");
    }

    bool ConfirmName() {
        std::string& name = label_.name;
        // Only a label without a port type becomes the global node; with one, "GND" stays an
        // ordinary name.
        if (label_.portKind == PortKind::None && EqualsNoCase(name, "gnd")) name = "0";
        if (const std::optional<std::string> refusal = NetNameRefusal(name)) {
            ShowMessage(*refusal);
            return false;
        }
        // A bus name that was there before, in whatever case, is not confirmed again.
        if (!IsBusName(name) || EqualsNoCase(name, initialName_)) return true;

        const auto members = ExpandBusNames(name);
        if (!members) {
            ShowMessage("A BUS can not have more than %d conductors.", kMaxBusWidth);
            return false;
        }
        return ConfirmBusMembers(
            *this,
            fmt::sprintf("\"%s\" is a the name of a BUS with %d conductors:\n\n  ", name,
                         members->size()),
            *members);
    }

    NetLabel& label_;
    std::string initialName_;
    QRadioButton* ground_;
    QRadioButton* common_;
    QLineEdit* name_ = new QLineEdit;
    QComboBox* port_;
};

}  // namespace

std::optional<NetLabel> RunNetNameDialog(NetLabel label) {
    // The dialog writes into this function's own copy, so Cancel leaves the caller's label
    // untouched.
    return NetNameDialog(label).Run() ? std::optional(label) : std::nullopt;
}

}  // namespace vorna
