#include "app/about_dialog.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QToolButton>
#include <QUrl>

#include "platform/artwork.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr int kMargin = 24;
constexpr int kIconSize = 72;

struct Link {
    const char* key;
    const char* text;
    const char* icon;
    bool isMail = false;
};

constexpr Link kLinks[] = {
    {"Mail", "Write to Ambrelune", "mail", true},
    {"WebSite", "Visit the Ambrelune web site", "web"},
    {"MailingList", "Join the mailing list", "mailing-list"},
};

QToolButton* LinkButton(const Link& link, const QString& address) {
    auto* button = new QToolButton;
    button->setIcon(Icon(link.icon));
    button->setText(link.text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QToolButton::clicked, [&link, address] {
        const bool opened = QDesktopServices::openUrl(link.isMail ? "mailto:" + address : address);
        if (!opened && !link.isMail) ShowMessage("Trouble finding web browser.");
    });
    return button;
}

QLayout* Description(const ProfileSettings& settings) {
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(new QLabel("<span style='font-size:xx-large'><b>Wendril</b></span>"));
    lines->addWidget(new QLabel("Version 1.0"));
    lines->addWidget(new QLabel(__DATE__ "      " __TIME__));
    lines->addSpacing(8);
    lines->addWidget(
        new QLabel("Schematic capture, SPICE simulation and waveform\n"
                   "viewing, by Ambrelune Corporation."));
    for (const Link& link : kLinks) {
        const std::string address = settings.stored.Get("About", link.key).value_or("");
        if (!address.empty()) lines->addWidget(LinkButton(link, DisplayText(address)));
    }
    return lines;
}

}  // namespace

AboutDialog::AboutDialog(const ProfileSettings& settings, QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Wendril");
    auto* icon = new QLabel;
    icon->setPixmap(Icon("vorna").pixmap(kIconSize));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(QMargins() + kMargin);
    layout->setSpacing(kMargin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addLayout(Description(settings), 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
}

}  // namespace vorna
