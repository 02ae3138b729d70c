/// How the running instances of one user find each other. Each listens on a local socket of its
/// own in the user's private runtime directory; a message is the path of a file to open.
#pragma once

#include <QLocalServer>
#include <filesystem>
#include <functional>

namespace vorna {

class InstanceChannel {
public:
    using FileHandler = std::function<void(const std::filesystem::path&)>;

    /// `openFile` is called from the event loop, and never while a dialog or a menu is open.
    explicit InstanceChannel(FileHandler openFile);

private:
    void Accept();
    void Deliver(const std::filesystem::path& path);

    FileHandler openFile_;
    QLocalServer server_;
};

/// This one included, if it has a channel.
int CountRunningInstances();

/// Gives the file to the instance that was started last. False when none took it.
bool HandOverFile(const std::filesystem::path& path);

}  // namespace vorna
