/*
 * Shows a part's description with up to two buttons, one for a test fixture and one for a
 * datasheet page. The web page is opened from within the dialog, while the fixture is just noted
 * in a flag and opened after the dialog has closed.
 */
#include "symbol/dialogs/part_info_dialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>

#include "base/path.h"
#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

constexpr int kDescriptionWidth = 360;

/// The name comes from a design file, so it may not lead out of the directory.
std::optional<fs::path> FindTestFixture(std::string_view partName, const fs::path& installation) {
    // Drops leading letters of this set, so "XQ12" is looked up as "12". If the name has no other
    // characters, the search gives npos and the minimum limits the cut to the whole name.
    partName.remove_prefix(std::min(partName.find_first_not_of("QJXVqjxv"), partName.size()));
    if (!IsPlainFileName(partName)) return std::nullopt;
    return FindFile(JoinPath(installation / "examples" / "jigs", partName, ".asc"));
}

}  // namespace

QUrl DatasheetUrl(std::string_view address, std::string_view partName) {
    // Encoding keeps characters such as "/" in a name from being read as part of the address:
    // "A/B" goes in as "A%2FB".
    return DisplayText(address).replace("%s", QUrl::toPercentEncoding(ToQString(partName)));
}

void RunPartInfoDialog(const PartInfo& part, AppContext& app) {
    FormDialog dialog(kApplicationTitle);
    // With no OK button, Enter falls to Cancel and opens nothing.
    dialog.ButtonBox()->setStandardButtons(QDialogButtonBox::Cancel);
    dialog.ButtonBox()->button(QDialogButtonBox::Cancel)->setDefault(true);
    Form form = dialog.Body();
    form.Note(ToQString(part.description))->setMinimumWidth(kDescriptionWidth);
    const auto addButton = [&](const QString& text, std::function<void()> clicked) {
        form.Button(text, std::move(clicked))
            ->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    };

    bool openFixture = false;
    const std::optional<fs::path> fixture = FindTestFixture(part.partName, app.Paths().directory);
    // No button is offered when the part already sits in its own fixture.
    if (fixture && !IsSameFile(*fixture, part.schematicPath)) {
        addButton("Open this macromodel's test fixture", [&] {
            // A missing file gives a message and leaves the dialog open.
            if (!FileExists(*fixture))
                return ShowMessage("Can't find jig file: %s", fixture->string());
            openFixture = true;
            dialog.accept();
        });
    }
    const std::string& address = app.Settings().datasheetAddress;
    if (!address.empty()) {
        addButton("Go to Ambrelune website for datasheet", [&] {
            if (!QDesktopServices::openUrl(DatasheetUrl(address, part.partName))) {
                ShowMessage("Trouble finding web browser.");
            }
            dialog.accept();
        });
    }
    // The datasheet button accepts too, so the flag is needed as well. It is set solely by the
    // button that exists when `fixture` has a value, which makes the dereference valid.
    if (dialog.Run() && openFixture) app.OpenDocumentFile(*fixture);
}

}  // namespace vorna
