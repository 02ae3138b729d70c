#include <gmock/gmock.h>

#include <QApplication>

#include "tests/support/private_home.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const vorna::PrivateHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
