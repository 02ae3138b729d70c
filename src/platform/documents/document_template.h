/// A kind of document: how its files are named, what its windows offer, and how to make one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/commands/window_layout.h"

namespace vorna {

class Document;

using DocumentFactory = std::function<std::unique_ptr<Document>()>;

struct DocumentTemplate {
    std::string documentName;  ///< Untitled documents are called "Capacitor1", "Capacitor2" ...
    std::string filterName;    ///< "Capacitor Files(*.cap)"
    std::string extension;     ///< ".cap"
    std::string icon;
    WindowLayout layout;
    DocumentFactory createDocument;
};

}  // namespace vorna
