/*
 * Passes a file's path from a newly started process to one already running, over local sockets.
 * Counting and handing over both go through ConnectToInstances, which tries the sockets it finds
 * in the runtime directory. On the receiving side a path goes from Accept to Deliver, which holds
 * it back until no dialog or menu is open.
 */
#include "app/startup/instance_channel.h"

#include <QApplication>
#include <QDir>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

namespace vorna {
namespace {

using namespace std::chrono_literals;

constexpr int kTimeoutMilliseconds = 2000;
constexpr char kSocketPrefix[] = "vorna-instance-";
constexpr char kEndOfPath = '\0';

/// Qt gives this directory only when it belongs to the user and no one else can enter it.
QString RuntimeDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

/// The newest first. Sockets that a crashed instance left behind are removed on the way.
std::vector<std::unique_ptr<QLocalSocket>> ConnectToInstances() {
    std::vector<std::unique_ptr<QLocalSocket>> connections;
    const QString directory = RuntimeDirectory();
    if (directory.isEmpty()) return connections;
    for (const QFileInfo& entry :
         QDir(directory).entryInfoList({kSocketPrefix + QString("*")}, QDir::System, QDir::Time)) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(entry.filePath());
        if (socket->waitForConnected(kTimeoutMilliseconds)) {
            connections.push_back(std::move(socket));
        } else if (socket->error() == QLocalSocket::ConnectionRefusedError) {
            // Only a refused connection shows that nobody listens. After a timeout the socket
            // stays, since its owner may just be busy.
            QLocalServer::removeServer(entry.filePath());
        }
    }
    return connections;
}

}  // namespace

InstanceChannel::InstanceChannel(FileHandler openFile) : openFile_(std::move(openFile)) {
    const QString directory = RuntimeDirectory();
    if (directory.isEmpty()) return;
    QObject::connect(&server_, &QLocalServer::newConnection, [this] { Accept(); });
    // Has to be set before listen(), which creates the socket with these rights.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // The random suffix keeps instances apart, while the shared prefix lets ConnectToInstances
    // find them.
    server_.listen(directory + '/' + kSocketPrefix +
                   QString::number(QRandomGenerator::system()->generate(), 16));
}

void InstanceChannel::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::readChannelFinished, &server_, [this, socket] {
            // The channel finishes when the sender closes its end, so the whole message is here.
            const QByteArray message = socket->readAll();
            socket->deleteLater();
            // CountRunningInstances connects without writing, so an empty message is normal. One
            // that was cut short lacks the terminator too.
            if (!message.endsWith(kEndOfPath)) return;
            const std::filesystem::path path = message.constData();
            // Leaves the socket's signal handler before the file is opened.
            QTimer::singleShot(0, &server_, [this, path] { Deliver(path); });
        });
    }
}

/// Opening may close a document, which must not happen under one of its own dialogs.
void InstanceChannel::Deliver(const std::filesystem::path& path) {
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(200ms, &server_, [this, path] { Deliver(path); });
    } else {
        openFile_(path);
    }
}

int CountRunningInstances() {
    return static_cast<int>(ConnectToInstances().size());
}

bool HandOverFile(const std::filesystem::path& path) {
    if (path.empty()) return false;
    // Made absolute because the receiver may have another working directory.
    const std::string message = std::filesystem::absolute(path).string() + kEndOfPath;
    for (const auto& socket : ConnectToInstances()) {
        socket->write(message.data(), std::ssize(message));
        // Success means that the bytes were written, not that the file has been opened.
        if (socket->waitForBytesWritten(kTimeoutMilliseconds)) return true;
    }
    return false;
}

}  // namespace vorna
