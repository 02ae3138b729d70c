/// Tells the log and the user about missing and marked models, once per model and run.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "engine/frontend/front_end_host.h"
#include "engine/frontend/netlist_card.h"

namespace vorna {

/// A question that the user answers with Cancel ends the run with an empty text.
class ModelWarnings {
public:
    ModelWarnings(FrontEndHost& host, RunLog& log) : host_(host), log_(log) {}

    /// `reason` is empty when the model has no definition at all.
    void Missing(const std::string& model, const std::string& reason, const NetlistCard& user);
    void Preliminary(const std::string& model);
    void TimeDomainOnly(const std::string& model, const std::string& analysis);

private:
    enum class Topic { kMissing, kPreliminary, kTimeDomain };

    bool IsNews(Topic topic, const std::string& model) {
        return told_.emplace(topic, model).second;
    }

    FrontEndHost& host_;
    RunLog& log_;
    std::set<std::pair<Topic, std::string>> told_;
};

}  // namespace vorna
