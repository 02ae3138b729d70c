/*
 * Shows a read-only form for four kinds of semiconductor and returns the model that the component
 * is to use. The constructor looks the present model up in the stock library and builds the rows,
 * and Show() writes model_ into them. PickNew() is the one way to change model_: it lets the user
 * choose from the models of the same kind and polarity, shows the choice and accepts the dialog.
 * Run() then hands back model_, which after a plain OK is still the present one.
 */
#include "text_and_parts/editor/components/semiconductor_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <span>

#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "shell/app_context.h"
#include "shell/controls/omega_text.h"
#include "text_and_parts/editor/components/semiconductor_values.h"
#include "text_and_parts/editor/stock/selection_dialog.h"
#include "text_and_parts/editor/stock/stock_libraries.h"

namespace vorna {
namespace {

using R = PartRunResults;

struct ResultRow {
    const char* label;
    std::string PartRunResults::*result;
};

/// Everything in which the four dialogs differ but their ratings.
struct SemiconductorDescription {
    const char* caption;
    const char* nameLabel;
    const char* polarityLabel;
    // With a null group the rows go straight into the dialog's body.
    const char* group;  ///< Null for none.
    const char* pickButton;
    std::span<const ResultRow> results;
};

constexpr ResultRow kBipolarResults[] = {
    {"RMS Current:", &R::rmsCurrent},
    {"Peak Current:", &R::peakCurrent},
    {"Peak Collector Voltage:", &R::peakVoltage},
    {"Power Dissipation:", &R::dissipation},
};
constexpr ResultRow kReverseResults[] = {
    {"RMS Current:", &R::rmsCurrent},
    {"Peak Current:", &R::peakCurrent},
    {"Peak Reverse Voltage:", &R::peakVoltage},
    {"Power Dissipation:", &R::dissipation},
};

/// In the order of StockModelKind.
constexpr SemiconductorDescription kDescriptions[] = {
    {"Bipolar Transistor", "Transistor:", "Polarity", "Transistor Properties",
     "Pick New Transistor", kBipolarResults},
    {"Diode", "Diode:", "Type:", "Diode Properties", "Pick New Diode", kReverseResults},
    {"Dialog", "Transistor:", "Polarity", nullptr, "Pick New JFET", {}},
    {"MOSFET", "MOSFET", "Polarity", "MOSFET Properties", "Pick New MOSFET", kReverseResults},
};

// model_ and listed_ belong together: listed_ tells whether model_ came from the library, and
// PolarityText() words the polarity by it. The component is read during construction and not kept.
class SemiconductorDialog {
public:
    SemiconductorDialog(StockModelKind kind, const SemiconductorComponent& component,
                        AppContext& context)
        : kind_(kind),
          description_(kDescriptions[static_cast<std::size_t>(kind)]),
          polarity_(PolarityOfLetter(component.polarityLetter)),
          context_(context),
          library_(context.Shared<StockLibraries>().Models(kind)),
          dialog_(ToQString(std::string(description_.caption) + " - " + component.name)) {
        // The search uses the polarity from the component's prefix, so the name has to be found
        // under that polarity to count as listed.
        const std::optional<StockModel> found = library_.FindByName(component.model, polarity_);
        listed_ = found.has_value();
        // An unlisted model starts from defaults with the prefix's polarity, so its ratings read
        // as those defaults. The name is then set in either case, so the dialog shows and returns
        // it just as the component spells it.
        model_ = found.value_or(StockModel{.polarity = polarity_});
        model_.name = component.model;
        const bool useOmega = context.Settings().waveforms.useOmegaForOhm;
        Form properties =
            description_.group ? dialog_.Body().Group(description_.group) : dialog_.Body();
        const auto shown = [&](const QString& label) {
            QLineEdit* edit = properties.Add(label, new QLineEdit);
            edit->setReadOnly(true);
            return edit;
        };
        name_ = shown(description_.nameLabel);
        manufacturer_ = shown("Manufacturer:");
        polarityText_ = shown(description_.polarityLabel);
        // Show() pairs ratings_ with ModelRatings() by index, so the edits must be added in that
        // order, one for each rating.
        for (const ModelRating& rating : ModelRatings(kind)) {
            ratings_.push_back(shown(OmegaDisplayText(ToQString(rating.label), useOmega)));
        }
        // Auto-default is turned off so that Enter does not open the model selection.
        properties.Button(description_.pickButton, [this] { PickNew(); })->setAutoDefault(false);
        if (component.results) {
            Form results = dialog_.Body().Group("Simulation Results");
            for (const ResultRow& row : description_.results) {
                auto* edit = results.Add(row.label,
                                         new QLineEdit(ToQString(*component.results.*row.result)));
                edit->setReadOnly(true);
            }
        }
        // Comes last because it writes to every edit created above.
        Show();
    }

    std::optional<StockModel> Run() {
        if (!dialog_.Run()) return std::nullopt;
        return model_;
    }

private:
    // Must run after each change of model_ or listed_, as nothing else refreshes the rows.
    void Show() {
        name_->setText(ToQString(model_.name));
        manufacturer_->setText(ToQString(model_.manufacturer));
        polarityText_->setText(ToQString(PolarityText(kind_, model_, listed_)));
        const std::span<const ModelRating> ratings = ModelRatings(kind_);
        for (std::size_t i = 0; i < ratings.size(); ++i) {
            ratings_[i]->setText(ToQString(RatingText(ratings[i], model_)));
        }
    }

    // Offers models of polarity_, which is fixed by the component's prefix, so an N device is not
    // offered P models.
    void PickNew() {
        StockLibraries& libraries = context_.Shared<StockLibraries>();
        std::vector<StockModel> models = libraries.ListModels(kind_, polarity_);
        if (models.empty()) {
            const auto [text, title] = NoModelsMessage(kind_, polarity_);
            Ask({.text = text, .title = title});
            return;
        }
        std::optional<StockModel> picked = RunModelSelection(kind_, models, model_.name, context_);
        // Stands before the test of picked, so that the order in which the selection leaves the
        // list is kept even when the user picks nothing.
        libraries.KeepOrder(kind_, polarity_, models);
        if (!picked) return;
        model_ = std::move(*picked);
        // The present model may have been unlisted. Without this the picked one would still get a
        // polarity text such as "npn" in place of the library's name for it.
        listed_ = true;
        Show();
        dialog_.accept();
    }

    StockModelKind kind_;
    const SemiconductorDescription& description_;
    ModelPolarity polarity_;
    AppContext& context_;
    StockModelLibrary& library_;
    StockModel model_;
    bool listed_ = false;

    FormDialog dialog_;
    // These pointers have no initial value; the constructor sets them before its call of Show().
    QLineEdit* name_;
    QLineEdit* manufacturer_;
    QLineEdit* polarityText_;
    std::vector<QLineEdit*> ratings_;
};

}  // namespace

std::optional<StockModel> RunSemiconductorDialog(StockModelKind kind,
                                                 const SemiconductorComponent& component,
                                                 AppContext& context) {
    return SemiconductorDialog(kind, component, context).Run();
}

}  // namespace vorna
