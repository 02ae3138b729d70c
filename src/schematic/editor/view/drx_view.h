/// The base of schematic and demo-circuit windows: a canvas that shows a cached picture of the
/// sheet with the present tool's overlay on top. Editing, probing and running are the work of
/// tools (tool.h) and collaborators (view_collaborator.h).
#pragma once

#include <memory>
#include <vector>

#include "platform/documents/view.h"
#include "platform/output/printing.h"
#include "schematic/drawing/viewport_scroll_bars.h"
#include "schematic/editor/document/drx_doc.h"
#include "schematic/editor/editing/hit_test.h"
#include "schematic/editor/view/sheet_picture.h"
#include "schematic/editor/view/tool_stack.h"
#include "schematic/editor/view/view_collaborator.h"

namespace vorna {

/// Told by the collaborator that runs the sheet; read by the rules that enable commands.
struct ViewRunFlags {
    bool runOwner = false;  ///< From taking the run lock until the end of the run is dealt with.
    bool running = false;   ///< The run's progress has the status line.
    bool saveNodeDialogOpen = false;
};

class CDrxView : public View, public Printable {
public:
    CDrxDoc& Doc() const { return document_; }
    AppContext& App() const { return document_.App(); }
    Sheet& GetSheet() const { return document_.GetSheet(); }
    /// Whether this is the window that gets the commands.
    bool IsActive() const;
    ViewRunFlags Run() const { return runFlags_ ? runFlags_() : ViewRunFlags{}; }
    void SetRunFlagsSource(std::function<ViewRunFlags()> source) { runFlags_ = std::move(source); }

    const Viewport& GetViewport() const { return viewport_; }
    /// The one way to zoom or scroll.
    void MoveViewport(const std::function<void(Viewport&)>& move);
    /// The screen's font, for the boxes of texts.
    SchematicFont Font() const;
    HitTester Hits() const { return {GetSheet(), Font(), document_.Model()}; }

    SheetPicture& Picture() { return picture_; }
    /// Draws the sheet anew, as is needed when marks have changed; `update` repaints only the
    /// overlay. A change to the sheet's contents is announced through the document instead.
    void Redraw();
    /// Also rebuilds the report panels and the extent.
    void Refit();
    /// After a run: whether it has left its measurements on the instances.
    void SetEfficiencyPanelFilled(bool filled);

    ToolStack& Tools() { return tools_; }
    /// Ends the mode of every schematic window and starts one here.
    template <class Kind, class... Arguments>
    void BeginTool(Arguments&&... arguments);
    /// Ends the tools and the highlights, drops what is in transit, and updates the netlist if a
    /// tool may have changed it.
    void CancelEditMode() override;

    /// Makes a collaborator from this view and the arguments.
    template <class Kind, class... Arguments>
    Kind& Attach(Arguments&&... arguments);
    /// Null when none of that class is attached.
    template <class Kind>
    Kind* Collaborator() const;

    void OnEscape();
    void OnRightClick(const PointerEvent& event);

    void OnInitialUpdate() override;
    void OnClose() override;
    void OnSettingsChanged() override;
    void FindNext(const std::string& text) override;
    bool CanFind() const override;
    void PrintPage(QPainter& painter, const QRect& page, int pageIndex) override;

    void ShowHiddenAttributeValues();
    void CopyBitmapToClipboard();
    void WriteMetafile();

protected:
    explicit CDrxView(CDrxDoc& document);

    virtual MenuItems ContextMenuItems() const = 0;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const QPixmap& SheetPixmap();
    void OnScrollBarMoved();

    CDrxDoc& document_;
    std::function<ViewRunFlags()> runFlags_;
    Viewport viewport_;
    SheetPicture picture_;
    std::vector<std::unique_ptr<ViewCollaborator>> collaborators_;
    ToolStack tools_;  ///< After the collaborators, which tools may use until they are destroyed.
    ViewportScrollBars scrollBars_;  ///< Last, since making them already sends events here.
};

/// Every schematic and demo-circuit window gets CancelEditMode.
void ResetAllSchematicModes(AppContext& app);
/// Highlights the net of that hierarchical name in all of them; an empty name, none.
void HighlightNet(AppContext& app, std::string name);

template <class Kind, class... Arguments>
void CDrxView::BeginTool(Arguments&&... arguments) {
    ResetAllSchematicModes(App());
    tools_.SetEditTool(std::make_unique<Kind>(*this, std::forward<Arguments>(arguments)...));
}

template <class Kind, class... Arguments>
Kind& CDrxView::Attach(Arguments&&... arguments) {
    auto collaborator = std::make_unique<Kind>(*this, std::forward<Arguments>(arguments)...);
    Kind& attached = *collaborator;
    collaborators_.push_back(std::move(collaborator));
    return attached;
}

template <class Kind>
Kind* CDrxView::Collaborator() const {
    for (const auto& collaborator : collaborators_) {
        if (auto* match = dynamic_cast<Kind*>(collaborator.get())) return match;
    }
    return nullptr;
}

}  // namespace vorna
