/// The commands that documents, views and most kinds of window have in common.
#pragma once

#include "platform/commands/command.h"

namespace vorna::cmd {

// Handled by Document, unless its view binds them.
inline constexpr Command kSave{"&Save", "save", "Save the active document", "Ctrl+S"};
inline constexpr Command kSaveAs{"Save &As...", "save-as",
                                 "Save the active document with a new name"};
inline constexpr Command kClose{"&Close", "close", "Close the active document"};

// Handled by the frame for every view that is Printable.
inline constexpr Command kPrint{"&Print...", "print", "Print the active document", "Ctrl+P"};
inline constexpr Command kPrintPreview{"Print Pre&view", "print-preview", "Display full pages"};
inline constexpr Command kPrintSetup{"P&rint Setup...", "print-setup",
                                     "Change the printer and printing options"};

// For views to bind.
inline constexpr Command kUndo{"&Undo", "undo", "Undo the last action"};
inline constexpr Command kRedo{"&Redo", "redo", "Redo the previously undone action"};
inline constexpr Command kCut{"Cu&t", "cut", "Cut the selection and put it on the Clipboard",
                              "Ctrl+X"};
inline constexpr Command kCopy{"&Copy", "copy", "Copy the selection and put it on the Clipboard",
                               "Ctrl+C"};
inline constexpr Command kPaste{"&Paste", "paste", "Insert Clipboard contents", "Ctrl+V"};
inline constexpr Command kCopyBitmap{"Copy bitmap to Clipboard", "copy-bitmap",
                                     "Copy the active window's bitmap to the Windows clipboard."};
inline constexpr Command kWriteMetafile{"Write to a .wmf file", "export",
                                        "Export this image to a Windows Meta File(.wmf)"};

}  // namespace vorna::cmd
