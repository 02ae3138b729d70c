/// The schematic model's way to the user: messages, questions, the status line and open sheets.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace vorna {

struct Sheet;

struct ModelMessage {
    enum class Severity { Notice, Warning, Error };

    std::string text;
    std::string title = {};  ///< Empty: the application's name.
    Severity severity = Severity::Notice;
};

struct ModelQuestion {
    /// The buttons offered. No, Cancel and Abort stop the operation; the others go on.
    enum class Buttons { YesNo, RetryCancel, AbortRetryIgnore };

    std::string text;
    std::string title;
    Buttons buttons = Buttons::YesNo;
};

/// A file that the model asks the user to point out.
struct ModelFileRequest {
    std::string title;
    std::string filters;  ///< "Name (*.ext)|*.ext|"
    std::filesystem::path proposal;
    std::string defaultExtension;
};

class ModelHost {
public:
    virtual ~ModelHost() = default;

    virtual void Show(const ModelMessage& message) = 0;
    /// True when the user chooses to go on.
    virtual bool Ask(const ModelQuestion& question) = 0;

    virtual std::string StatusText() const { return {}; }
    virtual void ShowStatusText(const std::string& /*text*/) {}

    /// The sheet of the open schematic document of that file, unsaved edits included, or null.
    virtual const Sheet* FindOpenSchematicSheet(const std::filesystem::path& /*path*/) {
        return nullptr;
    }

    /// A file that the user has chosen; nothing when there is nobody to ask. A host may give the
    /// file chosen before for the same title.
    virtual std::optional<std::filesystem::path> ChooseFileToOpen(
        const ModelFileRequest& /*request*/) {
        return std::nullopt;
    }

    void ShowMessage(std::string text);
    void ShowWarning(std::string title, std::string text);
    void ShowError(std::string title, std::string text);
};

/// The host of batch jobs: prints to a stream and answers every question with "stop".
class ConsoleModelHost final : public ModelHost {
public:
    explicit ConsoleModelHost(std::ostream& stream) : stream_(stream) {}

    void Show(const ModelMessage& message) override;
    bool Ask(const ModelQuestion& question) override;

private:
    std::ostream& stream_;
};

}  // namespace vorna
