/*
 * Mirrors the open documents as tabs and turns clicks back into window activation. UpdateTabs
 * renews tabDocuments_ and the tabs together, so a tab's index is also its document's index there.
 * The handlers depend on that match, which is why DocumentsChanged leads to UpdateTabs.
 */
#include "app/frame/mdi_tab_ctrl.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "base/text.h"
#include "platform/dialogs/prompter.h"
#include "platform/documents/child_frame.h"
#include "platform/documents/document_manager.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr int kLeastWindows = 2;

constexpr char kStyleSheet[] = R"(
    QTabBar::tab {
        padding: 6px 14px 5px 10px; border: none; border-bottom: 2px solid transparent;
    }
    QTabBar::tab:hover { background: rgba(0, 0, 0, 14); }
    QTabBar::tab:selected { background: palette(base); border-bottom-color: palette(highlight); }
)";

}  // namespace

MdiTabCtrl::MdiTabCtrl(DocumentManager& documents) : documents_(documents) {
    setStyleSheet(kStyleSheet);
    setExpanding(false);
    setDrawBase(false);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QTabBar::currentChanged, this, &MdiTabCtrl::Activate);
    // A click on the current tab doesn't emit currentChanged, so tabBarClicked is needed to
    // activate its window again.
    connect(this, &QTabBar::tabBarClicked, this, &MdiTabCtrl::Activate);
    connect(this, &QTabBar::tabBarDoubleClicked, this, &MdiTabCtrl::Maximize);
    connect(&documents, &DocumentManager::DocumentsChanged, this, &MdiTabCtrl::UpdateTabs);
    hide();
}

void MdiTabCtrl::UpdateTabs() {
    // Adding, removing or selecting tabs below would emit currentChanged, and so activate a
    // document in the middle of the update.
    const QSignalBlocker quiet(this);
    tabDocuments_ = documents_.All();
    std::ranges::stable_sort(tabDocuments_, LessNoCase(), &Document::Title);

    // With five tabs and three documents, tabs 4 and 3 are removed and the other three relabelled.
    const int windowCount = static_cast<int>(tabDocuments_.size());
    while (count() > windowCount) removeTab(count() - 1);
    while (count() < windowCount) addTab({});
    for (int tab = 0; tab < windowCount; ++tab) {
        const CChildFrame* frame = tabDocuments_[tab]->GetView().Frame();
        setTabText(tab, frame->windowTitle().replace("&", "&&"));
        setTabIcon(tab, frame->windowIcon());
        if (tabDocuments_[tab] == documents_.ActiveDocument()) setCurrentIndex(tab);
    }
    setVisible(documents_.Settings().windowTabs && !previewing_ && windowCount >= kLeastWindows);
}

void MdiTabCtrl::SetPreviewMode(bool previewing) {
    previewing_ = previewing;
    UpdateTabs();
}

void MdiTabCtrl::Activate(int tab) {
    // The index is -1 for a click beside the tabs.
    if (tab >= 0) documents_.Activate(*tabDocuments_[tab]);
}

void MdiTabCtrl::Maximize(int tab) {
    if (tab >= 0) tabDocuments_[tab]->GetView().Frame()->showMaximized();
}

void MdiTabCtrl::contextMenuEvent(QContextMenuEvent* event) {
    const int tab = tabAt(event->pos());
    if (tab < 0) return event->ignore();
    // Activated first, because the menu below is taken from the active view's frame.
    Activate(tab);
    CurrentPrompter().RunMenu(*documents_.ActiveView()->Frame()->systemMenu(), event->globalPos());
}

}  // namespace vorna
