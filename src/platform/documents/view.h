/// The base of the widget that shows a document. A view paints itself, or wraps another widget with
/// SetContent. To be printed it also derives from Printable.
#pragma once

#include <QWidget>
#include <string>

#include "platform/commands/command.h"

namespace vorna {

class CChildFrame;
class Document;

class View : public QWidget, public CommandTarget {
public:
    explicit View(Document& document);

    Document& GetDocument() const { return document_; }

    /// The window around the view; null until OnInitialUpdate.
    CChildFrame* Frame() const;

    /// Brings the window forward, restores it if it is minimised, and gives it the focus.
    void Activate();

    /// Once, when the window is on the screen at its first size.
    virtual void OnInitialUpdate() {}
    /// When the window becomes, or stops being, the one that gets the commands.
    virtual void OnActivate(bool /*active*/) {}
    /// Once, when closing can no longer be refused. The window and the document are still whole.
    virtual void OnClose() {}

    /// Colours, fonts or other settings have changed: drop what was derived from them.
    virtual void OnSettingsChanged() { update(); }
    /// Ends whatever the mouse is in the middle of.
    virtual void CancelEditMode() {}
    /// The frame's Find dialog asks for the next occurrence of a Latin-1 text, whatever its case.
    /// A view that can search says so, and only then is Find offered for it.
    virtual void FindNext(const std::string& /*text*/) {}
    virtual bool CanFind() const { return false; }

protected:
    /// Fills the view with `content`, which it takes over and hands the focus to.
    void SetContent(QWidget* content);

private:
    Document& document_;
};

}  // namespace vorna
