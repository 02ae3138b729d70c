#include "app/batch/release_job.h"

#include <QApplication>
#include <ostream>

#include "app/installation/field_update_dialog.h"
#include "app/startup/theme.h"
#include "update/release/release_generator.h"

namespace vorna {
namespace {

class ConsoleListener final : public UpdateListener {
public:
    explicit ConsoleListener(std::ostream& errors) : errors_(errors) {}
    void ShowMessage(const std::string& text) override { errors_ << text << '\n'; }

private:
    std::ostream& errors_;
};

}  // namespace

void RunReleaseJob(const BatchContext& context) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        ConsoleListener listener(context.errors);
        GenerateRelease(context.paths.directory, context.settings.update.signingKeyFile,
                        context.settings.libraryCipherKey, listener);
        return;
    }
    int noArguments = 0;
    const QApplication application(noArguments, nullptr);
    ApplyTheme();
    RunReleaseGenerator(context.settings, context.paths);
}

}  // namespace vorna
