/*
 * Runs the program's updater, from its menu and its command line, against a small HTTP server
 * inside the test process. The fixture puts an old file into an installation and a newer one into
 * a site directory, makes a release of the latter and names the loopback address as the first
 * update server. The server has no thread of its own, so it replies while events are processed,
 * which happens as the dialog handlers wait for their dialog to close. The last test cancels the
 * release generator and needs no server.
 */
#include <gmock/gmock.h>

#include <QDialog>
#include <QTcpServer>
#include <QTcpSocket>

#include "app/installation/field_update_dialog.h"
#include "base/path.h"
#include "base/text.h"
#include "tests/app/support/app_test.h"
#include "update/release/release_generator.h"

namespace vorna {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

/// Serves the files of a directory on the loopback address.
class LoopbackServer {
public:
    explicit LoopbackServer(fs::path root) : root_(std::move(root)) {
        // No port is given, so the system picks a free one and Address() has to ask for its number
        // afterwards.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Answer(*socket); });
        });
    }

    std::string Address() const { return fmt::format("http://127.0.0.1:{}", server_.serverPort()); }

    bool silent = false;

private:
    void Answer(QTcpSocket& socket) const {
        // The request stays unanswered and the connection open, so the client is left waiting, as
        // the cancel test needs.
        if (silent) return;
        const std::string request = socket.readAll().toStdString();
        // The second word of the request line is the target: "GET /updates/x HTTP/1.1" is looked
        // up as /updates/x below root_. at(1) throws if the request has fewer than two words.
        const fs::path file = JoinPath(root_, SplitWords(request).at(1));
        const std::string body = FileExists(file) ? ReadFile(file) : "No such page";
        // The connection is not closed here, so Content-Length tells the client where the body
        // ends. A 404 carries a body too, which must not end up in the installation.
        socket.write(QByteArray::fromStdString(
            fmt::format("HTTP/1.1 {} -\r\nContent-Length: {}\r\n\r\n{}",
                        FileExists(file) ? 200 : 404, body.size(), body)));
    }

    fs::path root_;
    QTcpServer server_;
};

class SyncRelease : public AppTest {
protected:
    SyncRelease() {
        scratch.Write("app/lib/sym/res.asy", "old");
        scratch.Write("site/updates/lib/sym/res.asy", symbol);
        UpdateListener silent;
        GenerateRelease(scratch / "site/updates", {}, {}, silent);
        paths = InstallationPaths::At(scratch / "app");
        Start();
        settings.update.servers[0] = server.Address();
        settings.internet.connection = ConnectionType::Direct;
        // Answers are used in the order they are queued, so this one goes to the first question
        // and the Yes that the cancel test adds goes to a later one.
        user.WillAnswer(Answer::Ok);
    }

    static void WaitForEnd(QDialog& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    }

    // Both members are initialized before the constructor's body runs, so it can already use them;
    // scratch belongs to the base class and exists even earlier.
    const std::string symbol = std::string(5000, 's');
    LoopbackServer server{scratch / "site"};
};

TEST_F(SyncRelease, InstallsFromTheServerAndNotesTheTime) {
    user.WillUseDialog(WaitForEnd);
    Pick("Tools/Sync Release");
    EXPECT_THAT(user.MessageTexts(), Contains("The update was\ncompleted successfully"));
    EXPECT_EQ(scratch.Read("app/lib/sym/res.asy"), symbol);
    EXPECT_THAT(scratch.Read("vorna.ini"), HasSubstr("LastWebUpdateTime"));
}

TEST_F(SyncRelease, AnUpdateFromTheCommandLineKeepsTheWindowsLastPlace) {
    settings.windowRectangle = {.left = 10, .right = 1110, .top = 20, .bottom = 770};
    user.WillUseDialog(WaitForEnd);
    EXPECT_EQ(Start({"-web", "update"}), 0);
    EXPECT_THAT(user.MessageTexts(), Contains("The update was\ncompleted successfully"));
    EXPECT_THAT(scratch.Read("vorna.ini"), HasSubstr("WindowSize=10 1110 20 770\n"));
}

TEST_F(SyncRelease, AnErrorPageIsNotInstalled) {
    RemoveFile(scratch / "site/updates/lib/sym/res.asy.gz");
    user.WillUseDialog(WaitForEnd);
    Pick("Tools/Sync Release");
    EXPECT_THAT(user.MessageTexts(), Contains(HasSubstr("Error receiving file")));
    EXPECT_EQ(scratch.Read("app/lib/sym/res.asy"), "old");
}

TEST_F(SyncRelease, CanBeCancelledWhileTheServerIsSilent) {
    server.silent = true;
    user.WillAnswer(Answer::Yes);
    user.WillUseDialog([](QDialog& dialog) {
        Click(dialog, "Cancel");
        WaitForEnd(dialog);
    });
    Pick("Tools/Sync Release");
    EXPECT_THAT(user.MessageTexts(),
                Contains("The update was not completed.\n\n  Canceled by request"));
}

using ReleaseGenerator = AppTest;

TEST_F(ReleaseGenerator, SaysWhenItWasCancelled) {
    scratch.Write("site/updates/lib/sym/res.asy", "symbol");
    user.WillAnswer(Answer::Yes);
    user.WillUseDialog([](QDialog& dialog) {
        Click(dialog, "Cancel");
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    });
    RunReleaseGenerator(settings, InstallationPaths::At(scratch / "site/updates"));
    // ElementsAre allows exactly these two messages in this order. The Yes queued above answers
    // the first.
    EXPECT_THAT(user.MessageTexts(),
                ElementsAre("Really quit generating the database file?", "Canceled by request"));
}

}  // namespace
}  // namespace vorna
