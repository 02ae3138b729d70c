/*
 * Shows a failure in a Qt message box from a forked child, while the caller waits for it to end.
 * Without a named display it returns at once.
 */
#include "tools/relodex/failure_box.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace vorna {
namespace {

bool NamesDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty names no display.
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeFailureBox(const std::string& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, "Relodex",
                                             QString::fromLocal8Bit(message), QMessageBox::Ok);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

void ShowFailureBox(const std::string& message) {
    if (!NamesDisplay()) return;
    std::cerr.flush();
    const pid_t child = fork();
    if (child == 0) {
        int argc = 1;
        char name[] = "relodex";
        char* argv[] = {name, nullptr};
        const QApplication application(argc, argv);
        MakeFailureBox(message)->exec();
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(0);
    }
    if (child < 0) return;
    // A signal can interrupt the wait, which then starts again.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace vorna
