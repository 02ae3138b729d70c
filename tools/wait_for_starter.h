/// Lets a finishing program wait for the end of the program that started it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorna {

/// The starter holds the other end of our standard input, a pipe, for as long as it lives. When
/// standard input is no pipe, the program was started by hand and need not wait.
inline void WaitForStarter() {
    struct stat input {};
    if (fstat(STDIN_FILENO, &input) != 0 || !S_ISFIFO(input.st_mode)) return;
    char ignored = 0;
    ssize_t count = 0;
    do {
        count = read(STDIN_FILENO, &ignored, 1);
    } while (count > 0 || (count < 0 && errno == EINTR));
}

}  // namespace vorna
