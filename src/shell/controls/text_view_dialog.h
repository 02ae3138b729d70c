/// A resizable read-only text window with a find function, for logs, listings and reports.
#pragma once

#include <QDialog>
#include <filesystem>
#include <string>

#include "shell/controls/find_dialogs.h"

class QPlainTextEdit;

namespace vorna {

struct TextListing {
    std::string text;              ///< Latin-1.
    std::string title{};           ///< Empty for "SPICE Error Log".
    std::filesystem::path file{};  ///< Named in the caption, unless it is empty.
    int tabWidth = 0;              ///< In characters; 0 for the usual 8.
};

class TextViewDialog : public QDialog {
public:
    explicit TextViewDialog(const TextListing& listing, QWidget* parent = nullptr);

    /// Selects the next match, whatever its case. After the last one the caret goes to the end, and
    /// from there the search starts over.
    void FindNext(const QString& text);

private:
    void keyPressEvent(QKeyEvent* event) override;

    QPlainTextEdit* text_;
    FindTextState find_;
};

/// Shows the listing modally.
void ShowTextListing(const TextListing& listing);

/// Shows a simulation's log, or says that it can't be read. `tabWidth` as in `TextListing`.
void ShowErrorLog(const std::filesystem::path& log, int tabWidth);
/// Shows the netlist that a simulation was given, or says that it can't be read.
void ShowNetlistFile(const std::filesystem::path& netlist);

}  // namespace vorna
