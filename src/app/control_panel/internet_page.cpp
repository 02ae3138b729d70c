#include "app/control_panel/internet_page.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/qt_text.h"

namespace vorna {

CSimOptInetPage::CSimOptInetPage(AppContext& context) : OptionPage(context, Remembered::None) {
    AddFlags(Body(), Settings().internet,
             {{"Don't cache files", &InternetSettings::noCache},
              {"Don't verify checksums", &InternetSettings::skipChecksums}});
    AddSiteChoice();
    AddConnectionControls();
}

void CSimOptInetPage::AddSiteChoice() {
    QStringList sites;
    for (const std::string& server : Settings().update.servers) {
        sites << (server.empty() ? "(not configured)" : DisplayText(server));
    }
    Body().Choice("Ambrelune Site:", Option(Settings().internet, &InternetSettings::site), sites);
}

void CSimOptInetPage::AddConnectionControls() {
    InternetSettings& internet = Settings().internet;
    QComboBox* connection =
        Body().Choice("Connection Type:", Option(internet, &InternetSettings::connection),
                      {"Default (Recommended)", "Direct Connection", "Proxy Server"});
    Form proxy = Body().Group("Proxy Server Configuration (Usually Found Automatically)");
    proxy.Text("Server:", Option(internet, &InternetSettings::proxyServer));
    proxy.Text("User Name:", Option(internet, &InternetSettings::proxyUser));
    proxy.Text("Password:", Option(internet, &InternetSettings::proxyPassword))
        ->setEchoMode(QLineEdit::Password);

    const auto enableProxy = [group = proxy.Widget()](int index) {
        group->setEnabled(static_cast<ConnectionType>(index) == ConnectionType::Proxy);
    };
    enableProxy(connection->currentIndex());
    connect(connection, &QComboBox::currentIndexChanged, this, enableProxy);
}

}  // namespace vorna
