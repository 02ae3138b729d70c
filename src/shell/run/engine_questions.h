/// The questions and warnings of the engine, as the user sees them.
#pragma once

#include <string>

#include "platform/dialogs/messages.h"

namespace vorna {

Message MissingModelQuestion(const std::string& model, const std::string& warning);
Message TimeDomainQuestion(const std::string& model, const std::string& analysis);
Message DcTempQuestion();
Message TinyStepQuestion(const std::string& reason);

/// Shows the warning, and returns whether the user does not want to see it again.
bool RunPreliminaryWarningDialog(const std::string& model);

}  // namespace vorna
