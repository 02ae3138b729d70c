/// The one place that names every kind of document window.
#pragma once

namespace vorna {

class AppContext;

void RegisterDocumentTemplates(AppContext& context);

}  // namespace vorna
