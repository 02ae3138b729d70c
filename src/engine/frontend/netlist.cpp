/*
 * Reads a netlist once and builds a flat deck from it for each step asked for. The constructor
 * loads the definition and the step plan; Expand then runs a fresh DeckBuilder, which fixes the
 * temperature and the stepped parameters, reads the options, flattens the elements, reads the
 * directives and raises the marks, in that order. The steps share the definition, while each has
 * its own DeckStorage with scopes and context. ReleaseElements empties the shared definition, so
 * it has to come after the last Expand.
 */
#include "engine/frontend/netlist.h"

#include <algorithm>

#include "engine/frontend/cards/directive_reader.h"
#include "engine/frontend/cards/step_reader.h"
#include "engine/frontend/expansion/expander.h"
#include "engine/frontend/expansion/listing.h"
#include "engine/frontend/expansion/model_resolver.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/reader/file_reader.h"
#include "engine/frontend/reader/logical_lines.h"
#include "engine/frontend/run_log.h"

namespace vorna {
namespace {

using Target = StepDimension::Target;

DeckContext MakeContext(const std::shared_ptr<const NetlistDefinition>& definition) {
    DeckContext context;
    context.definition = definition;
    context.syntax.notation = definition->settings.notation;
    return context;
}

/// Makes the deck of one step.
class DeckBuilder {
public:
    // topLevel_ refers into storage_->scopes, so storage_ must be initialised first, which the
    // order of the members below ensures. The plan, the warnings and the log are held by reference
    // and must outlive the builder.
    DeckBuilder(const std::shared_ptr<const NetlistDefinition>& definition, const StepPlan& plan,
                std::size_t step, ModelWarnings& warnings, RunLog& log)
        : plan_(plan),
          stepValues_(plan.ValuesAt(step)),
          warnings_(warnings),
          log_(log),
          listByDefault_(definition->settings.expandedListing),
          storage_(std::make_shared<DeckStorage>(MakeContext(definition))),
          topLevel_(storage_->scopes.emplace_back(storage_->context)) {
        deck_.title = definition->title;
        deck_.storage = storage_;
    }

    Deck Build() && {
        // Has to run before topLevel_ evaluates a parameter, since its value may depend on the
        // temperature.
        SettleTemperature();
        // The stepped values must be in place before CheckParameters and OptionsIn evaluate what
        // is derived from them.
        SetSteppedParameters(topLevel_);
        CheckParameters();
        deck_.options = OptionsIn(topLevel_);
        const bool wantsListing = TakeListOption();
        Flatten();
        for (const Scope& scope : storage_->scopes) ReadDirectives(scope, deck_, log_);
        if (deck_.analysis) {
            const auto* transient = std::get_if<TransientCard>(&*deck_.analysis);
            // The analysis is known only after the directives are read. One that isn't transient
            // gives 0; without an analysis the context keeps the value it had.
            storage_->context.stopTime = transient ? transient->stop : 0;
        }
        // Marks are judged against the analysis, so they wait until the directives of all scopes
        // are read.
        for (const Scope& scope : storage_->scopes) RaiseMarks(scope);
        if (wantsListing) LogExpandedListing(deck_, log_);
        return std::move(deck_);
    }

private:
    template <class Action>
    void ForEachStepped(Target target, Action action) const {
        // stepValues_[i] belongs to plan_.dimensions[i]; the two lists run in parallel.
        for (std::size_t i = 0; i < stepValues_.size(); ++i) {
            if (plan_.dimensions[i].target == target) action(plan_.dimensions[i], stepValues_[i]);
        }
    }

    void SetSteppedParameters(Scope& scope) const {
        ForEachStepped(Target::kParameter, [&](const StepDimension& parameter, double value) {
            scope.SetParameter(parameter.name, value);
        });
    }

    std::vector<DeckOption> OptionsIn(const Scope& scope) const {
        std::vector<DeckOption> options = ReadOptions(scope);
        // The stepped temperature goes last so that it wins in SettleTemperature: with temp=50 in
        // the netlist and a step at 85, the loop there sets 50 and then 85.
        ForEachStepped(Target::kTemperature, [&](const StepDimension& temperature, double value) {
            options.push_back({"temp", value, {}, temperature.card});
        });
        return options;
    }

    /// Parameters may depend on the temperature and the options on parameters, so the options are
    /// first read in a scope whose values are then thrown away.
    void SettleTemperature() {
        // The trial gets a copy, so the loop below can change the real context without touching
        // the one that the trial was built on.
        const DeckContext trialContext = storage_->context;
        Scope trial(trialContext);
        SetSteppedParameters(trial);
        for (const DeckOption& option : OptionsIn(trial)) {
            if (option.name == "temp" && option.number) {
                storage_->context.temperature = *option.number;
            }
        }
    }

    /// A mistake in the user's own parameters is reported even if nothing uses them.
    void CheckParameters() const {
        for (const ParameterDefinition& parameter : topLevel_.Body().parameters) {
            // The value is dropped; the evaluation is done for the error that it may raise.
            if (!parameter.card->fromLibrary) topLevel_.Parameter(parameter.name);
        }
    }

    bool TakeListOption() {
        bool wanted = listByDefault_;
        std::erase_if(deck_.options, [&wanted](const DeckOption& option) {
            // A bare "list" has no number, and an empty optional differs from 0.0, so it turns the
            // listing on, while list=0 turns it off.
            if (option.name == "list") wanted = option.number != 0.0;
            return option.name == "list";
        });
        return wanted;
    }

    void Flatten() {
        ModelResolver models(deck_, warnings_, log_);
        // Overrides must be registered before ExpandElements uses the models. A step of "vto" to
        // 2.5 becomes the text "vto=2.5", passed along with the step's card and the top-level
        // scope.
        ForEachStepped(Target::kModelParameter, [&](const StepDimension& model, double value) {
            const std::string assignment = fmt::format("{}={}", model.modelParameter, value);
            models.Override(model.name, {assignment, model.card, &topLevel_});
        });
        ExpandElements(*storage_, models, deck_);
        // Sources can be changed only once ExpandElements has put them into the deck. A step to
        // 2.5 adds " dc=2.5" after the parameters that the source already has.
        ForEachStepped(Target::kSource, [&](const StepDimension& source, double value) {
            FindSource(source).parameters.text += fmt::format(" dc={}", value);
        });
    }

    DeckElement& FindSource(const StepDimension& source) {
        // Elements are listed under their deck names, so the name from the step card is converted
        // before the search.
        const auto element = std::ranges::find(deck_.elements, topLevel_.InstanceName(source.name),
                                               &DeckElement::name);
        if (element == deck_.elements.end() || (element->kind != DeviceKind::kVoltageSource &&
                                                element->kind != DeviceKind::kCurrentSource)) {
            source.card->Fail(fmt::format("There is no independent source \"{}\"", source.name));
        }
        return *element;
    }

    void RaiseMarks(const Scope& scope) const {
        const Block& block = scope.Body();
        for (const NetlistCard* card : block.directives) {
            if (ClassifyCard(*card) != DotCard::kMark) continue;
            ParameterCursor cursor(CardArguments(*card), *card, scope);
            // A failed Accept leaves the cursor in place, so "timedomain" can be tried after
            // "preliminary". Both need a block with a header. A "timedomain" mark passes silently
            // when the analysis is transient or there is none.
            if (block.header && cursor.Accept("preliminary")) {
                warnings_.Preliminary(block.name);
            } else if (!block.header || !cursor.Accept("timedomain")) {
                log_.LogErrorPrintf("%s\n", card->Describe("Unknown or misplaced mark - ignored"));
            } else if (deck_.analysis && !std::holds_alternative<TransientCard>(*deck_.analysis)) {
                warnings_.TimeDomainOnly(block.name, AnalysisName(*deck_.analysis));
            }
        }
    }

    const StepPlan& plan_;
    std::vector<double> stepValues_;
    ModelWarnings& warnings_;
    RunLog& log_;
    bool listByDefault_;
    std::shared_ptr<DeckStorage> storage_;
    Scope& topLevel_;
    Deck deck_;
};

}  // namespace

Netlist::Netlist(const std::filesystem::path& file, const FrontEndSettings& settings,
                 FrontEndHost& host, RunLog& log)
    : definition_(ReadDefinition(file, settings, host, log)),
      warnings_(std::make_unique<ModelWarnings>(host, log)),
      log_(log) {
    const DeckContext context = MakeContext(definition_);
    // No step has set a value yet, so the plan is read with the netlist's own parameters, in a
    // scope that is gone after this line.
    steps_ = ReadStepPlan(Scope(context));
}

// Defined here because the header only declares ModelWarnings, and unique_ptr needs the complete
// type to delete it.
Netlist::~Netlist() = default;

Deck Netlist::Expand(std::size_t step) {
    // The same warnings object serves all steps, so it can remember across them which models it
    // has reported.
    return DeckBuilder(definition_, steps_, step, *warnings_, log_).Build();
}

void Netlist::ReleaseElements() {
    // Swapping with an empty vector gives up the memory, which clear() would keep as capacity.
    for (Block& block : definition_->blocks) std::vector<const NetlistCard*>().swap(block.elements);
    for (std::vector<NetlistCard>& cards : definition_->files) {
        for (NetlistCard& card : cards) {
            // Only the text goes: the cards stay where they are, so pointers to them remain valid.
            // Dot cards keep their text.
            if (ClassifyCard(card) == DotCard::kNone) std::string().swap(card.text);
        }
    }
}

}  // namespace vorna
