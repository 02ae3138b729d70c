/// The smallest useful kind of document, for testing the frame and the layers under it: a text
/// that can be shown, printed and saved.
#pragma once

#include "shell/app_context.h"

namespace vorna {

/// Appends '!' to the text. Its key is that of SchematicAction::PlaceComponent.
inline constexpr Command kExclaim{"E&xclaim", "component", "Add an exclamation mark"};

class NoteDocument : public Document {
public:
    explicit NoteDocument(AppContext& context) : context_(context) {}

    std::string text;
    bool openedFromCommandLine = false;
    std::vector<std::string> searches;

protected:
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;
    std::unique_ptr<View> CreateView() override;

private:
    AppContext& context_;
};

/// Makes notes the documents of a template, in place of its own.
void RegisterNotes(AppContext& context, TemplateId id);

/// Throws when the document is null or no note.
NoteDocument& AsNote(Document* document);

}  // namespace vorna
