/*
 * Fetches a URL synchronously on top of Qt's asynchronous network classes. Get builds the proxy
 * and the request from the settings, then runs a local event loop until the reply finishes.
 * Meanwhile the data go piece by piece to the receiver, which can stop the transfer by returning
 * false. The outcome is then read from the finished reply.
 */
#include "shell/http_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/qt_text.h"

namespace vorna {
namespace {

using namespace std::chrono_literals;

// Limits the time without any data, not the whole transfer: a slow download may take far longer
// than a minute.
constexpr std::chrono::milliseconds kLongestSilence = 60s;
// The receiver is also called at this interval when nothing arrives, so a cancelled transfer stops
// within about 100 ms even on a stalled connection.
constexpr std::chrono::milliseconds kCancelPollInterval = 100ms;
constexpr int kDefaultProxyPort = 80;

// Starts from a direct connection, which also remains when the system names no proxy or the proxy
// setting has no server. User and password are applied to whichever proxy results.
QNetworkProxy ProxyFor(const QUrl& url, const InternetSettings& settings) {
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    if (settings.connection == ConnectionType::Default) {
        proxy = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url)).value(0, proxy);
    } else if (settings.connection == ConnectionType::Proxy && !settings.proxyServer.empty()) {
        // Accepts a server typed without a scheme: "proxy:8080" gives port 8080, and plain "proxy"
        // gives port 80.
        const QUrl server = QUrl::fromUserInput(ToQString(settings.proxyServer));
        proxy = {QNetworkProxy::HttpProxy, server.host(),
                 static_cast<quint16>(server.port(kDefaultProxyPort))};
    }
    if (!settings.proxyUser.empty()) proxy.setUser(ToQString(settings.proxyUser));
    if (!settings.proxyPassword.empty()) proxy.setPassword(ToQString(settings.proxyPassword));
    return proxy;
}

QNetworkRequest RequestFor(const QUrl& url, const InternetSettings& settings) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kLongestSilence.count());
    request.setRawHeader("Referer", url.toEncoded(QUrl::RemoveUserInfo));
    request.setRawHeader("Accept-Encoding", "identity");  // A ".gz" file must arrive as it is.
    if (settings.noCache) request.setRawHeader("Cache-Control", "no-cache");
    return request;
}

// A status of 0 means that no HTTP answer came at all. Status 200 with a connection lost midway is
// Broken, while 404 is Complete although Qt reports an error for it.
HttpResponse ResponseOf(const QNetworkReply& reply) {
    using enum HttpResponse::Transfer;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) return {Unreachable};
    // Qt also calls a refusal, such as status 404, an error; but that answer arrived whole.
    return {reply.error() == QNetworkReply::NoError || status >= 400 ? Complete : Broken, status};
}

}  // namespace

HttpResponse QtHttpClient::Get(const std::string& url, const Receiver& receive) {
    int noArguments = 0;
    std::optional<QCoreApplication> application;
    // Qt's event loop needs an application object. A temporary one is declared before the network
    // objects, so that it is destroyed after them.
    if (!QCoreApplication::instance()) application.emplace(noArguments, nullptr);

    const QUrl address(DisplayText(url));
    QNetworkAccessManager network;
    network.setProxy(ProxyFor(address, settings_));
    const std::unique_ptr<QNetworkReply> reply(network.get(RequestFor(address, settings_)));

    const auto deliver = [&] {
        // An aborted reply is closed and can't be read, but the receiver is still called, with an
        // empty piece. Receivers must therefore accept empty pieces and calls after they have
        // returned false.
        const QByteArray piece = reply->isOpen() ? reply->readAll() : QByteArray();
        if (!receive({piece.begin(), piece.end()})) reply->abort();
    };
    QEventLoop loop;
    QTimer poll;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, deliver);
    QObject::connect(&poll, &QTimer::timeout, &loop, deliver);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    poll.start(kCancelPollInterval);
    loop.exec();
    // Hands over what arrived after the last signal, and ensures that the receiver is called at
    // least once.
    deliver();
    return ResponseOf(*reply);
}

}  // namespace vorna
