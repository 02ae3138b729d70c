#include "app/control_panel/operation_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <cstdlib>

#include "base/numeric.h"
#include "base/path.h"
#include "base/text.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

using Operation = OperationSettings;

constexpr double kMemoryResetShare = 0.5;

constexpr OptionRow<Operation, AutoDelete> kAutoDeleteRows[] = {
    {"Automatically delete .raw files[*]:", &Operation::deleteRawFiles},
    {"Automatically delete .net files[*]:", &Operation::deleteNetFiles},
    {"Automatically delete .log files[*]:", &Operation::deleteLogFiles},
    {"Automatically delete .fft files[*]:", &Operation::deleteFftFiles},
};

bool IsDefaultTempDirectory(const fs::path& directory) {
    const char* variable = std::getenv("tmp");
    return directory == SystemTempDirectory() ||
           (variable != nullptr && EqualsNoCase(directory.string(), variable));
}

/// The value of the setting for a directory that the user typed, which is made if it is missing.
fs::path AcceptTempDirectory(const fs::path& typed) {
    if (typed.empty()) return {};
    std::error_code error;
    fs::create_directories(typed, error);
    if (!DirectoryExists(typed)) {
        ShowMessage(
            "Trouble making directory for temporay files: \"%s\"\n   Falling back to default "
            "directory...",
            typed.string());
        return {};
    }
    return IsDefaultTempDirectory(typed) ? fs::path() : fs::absolute(typed, error);
}

}  // namespace

CSimOptOperPage::CSimOptOperPage(AppContext& context) : OptionPage(context, Remembered::Starred) {
    Operation& operation = Settings().operation;
    AddFlags(
        Body(), operation,
        {{"Marching Waveforms", &Operation::marchingWaveforms},
         {"Generate Expanded Listing[*]", &Operation::expandedListing},
         {"Open Demo circuits as regular schematics", &Operation::openDemosAsSchematics},
         {"Don't warn when using preliminary models[*]", &Operation::noPreliminaryModelWarning}});
    for (const auto& row : kAutoDeleteRows) {
        Body().Choice(row.label, Option(operation, row.member), {"No", "Ask", "Yes"});
    }
    AddMemoryChoice();
    tempDirectory_ = Body().Group("Directory for Temporary Files[*]").Add("", new QLineEdit);
    tempDirectory_->setText(PathToQString(Settings().TempDirectory()));
}

void CSimOptOperPage::AddMemoryChoice() {
    double& share = Option(Settings().operation.fastAccessRam, kMemoryResetShare);
    auto* choice = Body().Add("RAM for Fast Access Conversion[*]:", new QComboBox);
    for (int percent = 10; percent <= 90; percent += 10)
        choice->addItem(QString("%1%").arg(percent));
    Body().Fields().Add(
        {.widget = choice,
         .load = [choice, &share] { choice->setCurrentIndex(RoundToInt(share * 10 - 1)); },
         .store = [choice, &share] { share = (choice->currentIndex() + 1) / 10.0; }});
}

void CSimOptOperPage::Apply() {
    OptionPage::Apply();
    Settings().operation.tempDirectory = AcceptTempDirectory(ToPath(tempDirectory_->text()));
}

void CSimOptOperPage::ResetToDefaults() {
    OptionPage::ResetToDefaults();
    tempDirectory_->setText(PathToQString(SystemTempDirectory()));
}

}  // namespace vorna
