/*
 * Runs the linked tests while a PrivateHome object stays alive.
 */
#include <gmock/gmock.h>

#include "tests/support/private_home.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const vorna::PrivateHome home;
    return RUN_ALL_TESTS();
}
