/// The window of a text document: an editor with its commands, its dialogs and its printing.
#pragma once

#include "platform/commands/window_layout.h"
#include "platform/documents/view.h"
#include "platform/output/printing.h"
#include "text_and_parts/editor/text/text_document.h"
#include "text_and_parts/editor/text/text_editor.h"

namespace vorna {

class TextPages;

class CSpiceEditView : public View, public Printable {
public:
    CSpiceEditView(TextDocument& document, MenuItems contextMenu);

    TextEditor& Editor() const { return *editor_; }

    void FindNext(const std::string& text) override { editor_->FindNext(text); }
    bool CanFind() const override { return true; }
    void OnSettingsChanged() override { editor_->Refresh(); }

    int PageCount(QPainter& painter, const QRect& page) override;
    void PrintPage(QPainter& painter, const QRect& page, int pageIndex) override;

protected:
    /// For the header of each printed page.
    virtual QString PrintTitle() const = 0;

    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BindCommands();
    void AskForLine();
    void AskForFont();
    void AskForTabWidth();
    TextPages Pages(const QPainter& painter, const QRect& page) const;

    AppContext& context_;
    const TextBuffer& buffer_;
    MenuItems contextMenu_;
    TextEditor* editor_;
};

}  // namespace vorna
