#include "text_and_parts/editor/text/spice_edit_view.h"

#include <QContextMenuEvent>
#include <QFontDialog>
#include <QPainter>

#include "platform/dialogs/form.h"
#include "platform/dialogs/prompter.h"
#include "platform/output/clipboard.h"
#include "shell/app_context.h"
#include "shell/controls/find_dialogs.h"
#include "text_and_parts/editor/text/editor_font.h"
#include "text_and_parts/editor/text/text_commands.h"
#include "text_and_parts/editor/text/text_pages.h"

namespace vorna {
namespace {

constexpr int kWidestTab = 60;

TextEditor* MakeEditor(TextBuffer& buffer, const ProfileSettings& settings) {
    const auto& [tabWidth, font] = settings.textEditor;
    return new TextEditor(buffer, settings.colors.netlist, EditorFontFromText(font),
                          tabWidth > 0 ? tabWidth : TextEditorSettings().tabWidth);
}

}  // namespace

CSpiceEditView::CSpiceEditView(TextDocument& document, MenuItems contextMenu)
    : View(document),
      context_(document.Context()),
      buffer_(document.Buffer()),
      contextMenu_(std::move(contextMenu)),
      editor_(MakeEditor(document.Buffer(), context_.Settings())) {
    SetContent(editor_);
    connect(editor_, &TextEditor::Edited, this, [&document] { document.SetModified(); });
    BindCommands();
}

void CSpiceEditView::BindCommands() {
    const auto hasSelection = [this] { return buffer_.HasSelection(); };
    Bind(cmd::kUndo, [this] { editor_->Undo(); }).EnabledWhen([this] { return buffer_.CanUndo(); });
    Bind(cmd::kRedo, [this] { editor_->Redo(); }).EnabledWhen([this] { return buffer_.CanRedo(); });
    Bind(cmd::kCut, [this] { editor_->CutSelection(); }).EnabledWhen(hasSelection);
    Bind(cmd::kCopy, [this] { editor_->CopySelection(); }).EnabledWhen(hasSelection);
    Bind(cmd::kPaste, [this] { editor_->PasteClipboard(); }).EnabledWhen(ClipboardHasText);
    Bind(cmd::text::kSelectAll, [this] { editor_->SelectAll(); });
    Bind(cmd::text::kGoToLine, [this] { AskForLine(); });
    Bind(cmd::text::kSetFont, [this] { AskForFont(); });
    Bind(cmd::text::kTabWidth, [this] { AskForTabWidth(); });
}

void CSpiceEditView::contextMenuEvent(QContextMenuEvent* event) {
    context_.Commands().ShowPopup(contextMenu_, event->globalPos());
}

void CSpiceEditView::AskForLine() {
    if (const std::optional<int> number = RunGoToLineDialog(this, buffer_.Caret().line + 1)) {
        editor_->GoToLine(*number);
    }
}

void CSpiceEditView::AskForFont() {
    QFontDialog dialog(editor_->DisplayFont(), this);
    if (!RunModal(dialog)) return;
    QFont font = dialog.selectedFont();
    font.setItalic(false);
    std::string& setting = context_.Settings().textEditor.font;
    setting = EditorFontToText(font);
    editor_->SetDisplayFont(EditorFontFromText(setting));
}

void CSpiceEditView::AskForTabWidth() {
    int& tabWidth = context_.Settings().textEditor.tabWidth;
    FormDialog dialog("Set Tabs", this);
    dialog.Body().Integer("Tabstop width:", tabWidth, 1, kWidestTab);
    if (dialog.Run()) editor_->SetTabWidth(tabWidth);
}

TextPages CSpiceEditView::Pages(const QPainter& painter, const QRect& page) const {
    return {buffer_.Text(), editor_->DisplayFont(), editor_->TabWidth(), *painter.device(), page};
}

int CSpiceEditView::PageCount(QPainter& painter, const QRect& page) {
    return Pages(painter, page).Count();
}

void CSpiceEditView::PrintPage(QPainter& painter, const QRect& page, int pageIndex) {
    Pages(painter, page).Print(painter, pageIndex, PrintTitle());
}

}  // namespace vorna
