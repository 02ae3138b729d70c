/*
 * Decides whether to remind the user of an update, and prepares the program for one.
 * AskToUpdateIfDue weighs both the time since the last update and the time since the last
 * question. ClearWayForUpdate looks for other instances before it offers to close documents.
 */
#include "app/startup/update_prompts.h"

#include "app/startup/instance_channel.h"
#include "platform/dialogs/messages.h"
#include "platform/documents/document_manager.h"

namespace vorna {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kUpdateInterval = 45 * kDay;
constexpr std::int64_t kReminderInterval = 15 * kDay;

/// An update that was made under the ordinary settings file counts for the second one too.
std::int64_t LastUpdateTime(const SettingsStore& store, const ProfileSettings& settings) {
    // A stamp older than the release, such as zero, counts as the release time, so the age is
    // never measured from 1970.
    std::int64_t time = std::max(settings.update.lastUpdateTime, UpdateSettings::kReleaseTime);
    if (store.File() == SettingsStore::OfUser(/*registry=*/true).File()) {
        time = std::max(time, SettingsStore::OfUser().Load().update.lastUpdateTime);
    }
    return time;
}

}  // namespace

bool AskToUpdateIfDue(const SettingsStore& store, ProfileSettings& settings, std::int64_t now) {
    const std::int64_t age = now - LastUpdateTime(store, settings);
    const std::int64_t asked =
        std::max(settings.update.lastQueryTime, UpdateSettings::kReleaseTime);
    // Both limits must be passed: 50 days after an update, a question asked 10 days ago still
    // prevents a new one, while one asked 20 days ago does not.
    if (age <= kUpdateInterval || now - asked <= kReminderInterval) return false;

    const std::string notice =
        fmt::sprintf("The last time your installation was updated was %d days ago.", age / kDay);
    if (settings.modes.wine) {
        Ask({notice + "\n   Updates can be found at " + settings.UpdateServer(), Buttons::YesNo});
    } else if (Ask({notice + "\n   Do you want to update now?", Buttons::YesNo,
                    MessageIcon::Warning, "Web Sync"}) == Answer::Yes) {
        return true;
    }
    // Reached under Wine whatever the answer, and otherwise unless it was yes. The next reminder
    // then waits for another interval.
    store.WriteUpdateStamp(settings, UpdateStamp::LastQuery, now);
    return false;
}

bool ClearWayForUpdate(DocumentManager& documents) {
    if (CountRunningInstances() > 1) {
        ShowMessage(
            "There can only be one instance of\nWendril\nrunning during the update process.\n\n"
            "Please close the other instance(s) of\nWendril before an update");
        return false;
    }
    // Asks again if a document is still active after the closing; declining also ends the loop.
    while (documents.ActiveDocument()) {
        if (!Confirm("The field update utility requires all Quendravile files to be closed.\n"
                     "   Shall I close them now?")) {
            return false;
        }
        documents.CloseEverything();
    }
    return true;
}

}  // namespace vorna
