#include <gmock/gmock.h>

#include <QApplication>
#include <iostream>

#include "tests/support/private_home.h"

namespace {

/// Drops the offscreen platform's notices of what it cannot do, which would bury real failures.
void PrintQtMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!text.startsWith("This plugin does not support")) std::cerr << text.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const vorna::PrivateHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(PrintQtMessage);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
