/*
 * Reports each problem once per topic and model, to the log first and then to the host, whose
 * refusal of a missing or time-domain model ends the run through an EngineError.
 */
#include "engine/frontend/expansion/model_warnings.h"

#include "engine/frontend/fatal_error.h"
#include "engine/frontend/run_log.h"

namespace vorna {

void ModelWarnings::Missing(const std::string& model, const std::string& reason,
                            const NetlistCard& user) {
    // IsNews also records the model, so a later call returns at once even if its reason differs,
    // and the user's first consent holds for the rest.
    if (!IsNews(Topic::kMissing, model)) return;
    const std::string problem =
        reason.empty() ? fmt::sprintf("Can't find definition of model \"%s\"", model) : reason;
    log_.LogErrorPrintf("%s\n", user.Describe(problem));
    if (!host_.WarnMissingModel(model, reason)) throw EngineError({});
    log_.LogErrorPrintf("The default model is assumed for \"%s\".\n", model);
}

void ModelWarnings::Preliminary(const std::string& model) {
    if (!IsNews(Topic::kPreliminary, model)) return;
    log_.LogPrintf("The model \"%s\" is preliminary.\n", model);
    host_.WarnPreliminaryModel(model);
}

void ModelWarnings::TimeDomainOnly(const std::string& model, const std::string& analysis) {
    if (!IsNews(Topic::kTimeDomain, model)) return;
    log_.LogPrintf("The model \"%s\" is meant for transient runs, not for %s.\n", model, analysis);
    if (!host_.WarnTimeDomainModel(model, analysis)) throw EngineError({});
}

}  // namespace vorna
