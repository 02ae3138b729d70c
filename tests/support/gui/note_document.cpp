/*
 * Implements a plain text document with one view that edits, draws and prints it. Commands bound
 * in the view change the document's text directly, and searches are recorded there for tests to
 * read. RegisterNotes ties the document to a template with its own menus and keys, and AsNote gets
 * from a general document back to the note.
 */
#include "tests/support/gui/note_document.h"

#include <QPainter>

#include "base/file.h"
#include "platform/dialogs/messages.h"
#include "platform/output/printing.h"
#include "platform/qt_text.h"
#include "shell/shell_commands.h"

namespace vorna {
namespace {

class NoteView : public View, public Printable {
public:
    explicit NoteView(NoteDocument& note) : View(note), note_(note) {
        // The handlers hold a reference to the note, so the view must not outlive its document.
        Bind(kExclaim, [&note] {
            note.text += '!';
            note.SetModified();
        });
        // The condition also keeps pop_back away from an empty string. From "a!!" two undos lead
        // to "a", where the command is disabled.
        Bind(cmd::kUndo, [&note] { note.text.pop_back(); }).EnabledWhen([&note] {
            return note.text.ends_with('!');
        });
    }

    void FindNext(const std::string& text) override { note_.searches.push_back(text); }
    bool CanFind() const override { return true; }

    // Screen and printer share this drawing; the page number is ignored because the text is drawn
    // on one page.
    void PrintPage(QPainter& painter, const QRect& page, int) override {
        painter.fillRect(page, Qt::white);
        painter.drawText(page, Qt::AlignCenter, ToQString(note_.text));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PrintPage(painter, rect(), 0);
    }

private:
    NoteDocument& note_;
};

}  // namespace

bool NoteDocument::OnOpenDocument(const std::filesystem::path& path) {
    text = ReadFile(path);
    // Copied at the time of opening, so a later change of the launch state doesn't alter what a
    // test sees.
    openedFromCommandLine = context_.Launch().openingFromCommandLine;
    return true;
}

bool NoteDocument::OnSaveDocument(const std::filesystem::path& path) {
    try {
        SaveFile(path, text);
        return true;
    } catch (const FileError& error) {
        // A failed write becomes a message and a false result; other exceptions pass to the
        // caller.
        ShowMessage(error.what());
        return false;
    }
}

std::unique_ptr<View> NoteDocument::CreateView() {
    return std::make_unique<NoteView>(*this);
}

// The factory keeps a reference to the context and uses it for each new note. The shortcuts tie
// note commands to schematic actions, so the key set for PlaceComponent runs kExclaim.
void RegisterNotes(AppContext& context, TemplateId id) {
    WindowLayout layout{
        .menus = {{"&Edit", {cmd::kUndo, cmd::kRedo, kSeparator, kExclaim, cmd::kFind}}},
        .toolbar = {cmd::kUndo, kExclaim},
        .shortcuts = {{SchematicAction::PlaceComponent, kExclaim},
                      {SchematicAction::Undo, cmd::kUndo}},
        .fixedKeys = {{"Alt+Back Space", cmd::kUndo}},
    };
    context.RegisterTemplate(id, std::move(layout),
                             [&context] { return std::make_unique<NoteDocument>(context); });
}

NoteDocument& AsNote(Document* document) {
    auto* note = dynamic_cast<NoteDocument*>(document);
    if (!note) throw std::runtime_error("No note is open");
    return *note;
}

}  // namespace vorna
