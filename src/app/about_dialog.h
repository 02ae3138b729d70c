/// The About box.
#pragma once

#include <QDialog>

namespace vorna {

struct ProfileSettings;

/// Shows a link for each address that the settings file gives in its section "About", under the
/// keys "Mail", "WebSite" and "MailingList".
class AboutDialog : public QDialog {
public:
    AboutDialog(const ProfileSettings& settings, QWidget* parent);
};

}  // namespace vorna
