/*
 * Builds the input pages for the simulation commands and ties their widgets to one
 * SimCommandFields. Build fills a page through the AddText, AddCheck and Watch helpers, which make
 * user input call changed_, and it leaves in refreshers_ the functions that adapt labels and
 * enabled rows to the fields. Refresh runs them all, so it belongs after the pages are built and
 * after the fields change. Syntax picks the line of help that suits the present choices.
 */
#include "symbol/analysis/analysis_forms.h"

#include <QTabWidget>

#include "base/text.h"
#include "platform/qt_text.h"
#include "symbol/analysis/sim_command_check.h"

namespace vorna {
namespace {

struct PageTexts {
    const char* title;
    const char* description;
    const char* syntax;
    const char* otherSyntax = nullptr;  ///< For a list, or a transient with more than a stop time.
};

/// In the order of `AnalysisPage`.
constexpr PageTexts kPageTexts[] = {
    {"Transient", "Perform a non-linear, time-domain simulation.",
     ".tran <Tstop> [<option> [<option>] ...]",
     ".tran <Tprint> <Tstop> [<Tstart> [<Tmaxstep>]] [<option> [<option>] ...]"},
    {"AC Analysis",
     "Compute the small signal AC behavior of the circuit linearized about its DC operating point.",
     ".ac <oct, dec, lin> <Npoints> <StartFreq> <EndFreq>",
     ".ac list <Freq1> [<Freq2> [<Freq3> [...]]]"},
    {"DC sweep",
     "Compute the DC operating point of a circuit while stepping independent sources and treating "
     "capacitances as open circuits and inductances as short circuits.",
     ".dc <Source1> [<oct,dec,lin>] <Start> <Stop> [<Incr>] [<source2> ...]",
     ".dc <Source1> list <Value1> [<Value2> [...]] [<source2> ...]"},
    {"Noise",
     "Perform a stochastic noise analysis of the circuit linearized about its DC operating point.",
     ".noise V(<out>[,<ref>]) <src> <oct, dec, lin> <Npoints> <StartFreq> <EndFreq>",
     ".noise V(<out>[,<ref>]) <src> list <Freq1> [<Freq2> [<Freq3> [...]]]"},
    {"DC Transfer", "Find the DC small-signal transfer function.", ".tf V(<out>[,<ref>]) <src>"},
    {"DC op pnt",
     "Compute the DC operating point treating capacitances as open circuits and inductances as "
     "short circuits.",
     ".op"},
};

// The enum value is the index, so a new page needs its texts at the same position in the table.
const PageTexts& TextsOf(AnalysisPage page) {
    return kPageTexts[static_cast<std::size_t>(page)];
}

QString SyntaxLine(const char* syntax) {
    return QString("Syntax:  ") + syntax;
}

// The pages that fall to the default have no second syntax in the table, so their null pointer is
// not picked.
bool UsesOtherSyntax(const SimCommandFields& fields, int shownSource) {
    switch (fields.page) {
        case AnalysisPage::Transient:
            // The two fields are joined so that one test covers both: a maximum timestep of "1u"
            // alone is enough for the longer form, while blanks in both are not.
            return !TrimBlanks(fields.transient.startTime + fields.transient.maxTimestep).empty();
        case AnalysisPage::Ac: return fields.ac.type == FrequencySweepFields::Type::List;
        // Each source has a sweep type of its own, so the answer follows the tab in view.
        case AnalysisPage::Dc: return fields.dc[shownSource].type == DcSweepSource::Type::List;
        case AnalysisPage::Noise:
            return fields.noise.sweep.type == FrequencySweepFields::Type::List;
        default: return false;
    }
}

// One field serves for both meanings: a step for a linear sweep, a number of points for octaves
// and decades. A list also gets "Increment:", but its row is disabled.
QString IncrementLabel(DcSweepSource::Type type) {
    switch (type) {
        case DcSweepSource::Type::Octave: return "Number of points per octave:";
        case DcSweepSource::Type::Decade: return "Number of points per decade:";
        default: return "Increment:";
    }
}

/// Keeps the fields where they are when this label changes.
void ReserveWidestLabel(QLineEdit& edit) {
    // The row must have a label, since the result of LabelOf is used unchecked. Measuring the
    // longest text in the label's own font gives a width that the shorter ones also fit.
    QLabel& label = *LabelOf(edit);
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label.setMinimumWidth(label.fontMetrics().horizontalAdvance("Number of points per decade:  "));
}

}  // namespace

// The fields are held by reference, and the refreshers and the keys of edits_ point into them, so
// they must outlive this object and stay at their address.
AnalysisForms::AnalysisForms(SimCommandFields& fields, std::function<void()> changed)
    : fields_(fields), changed_(std::move(changed)) {}

QString AnalysisForms::Title(AnalysisPage page) {
    return TextsOf(page).title;
}

void AnalysisForms::Build(AnalysisPage page, Form form) {
    form.Note(TextsOf(page).description)->setContentsMargins(0, 4, 0, 8);
    switch (page) {
        case AnalysisPage::Transient: return BuildTransient(form);
        case AnalysisPage::Ac: return BuildFrequencySweep(form, fields_.ac);
        case AnalysisPage::Dc: return BuildDc(form);
        // Noise is a frequency sweep with two more fields, so it shares its rows with the AC page
        // but writes to its own sweep.
        case AnalysisPage::Noise:
            AddText(form, "Output:", fields_.noise.output);
            AddText(form, "Input:", fields_.noise.input);
            return BuildFrequencySweep(form, fields_.noise.sweep);
        case AnalysisPage::Transfer:
            AddText(form, "Output:", fields_.transfer.output);
            AddText(form, "Source:", fields_.transfer.source);
            return;
        case AnalysisPage::OperatingPoint: return;
    }
}

void AnalysisForms::Refresh() const {
    for (const auto& refresh : refreshers_) refresh();
}

QString AnalysisForms::Syntax() const {
    const PageTexts& texts = TextsOf(fields_.page);
    // The tabs are read whichever page is shown, and BuildDc is what creates them, so the DC page
    // must be built before the first call.
    const bool other = UsesOtherSyntax(fields_, sourceTabs_->currentIndex());
    return SyntaxLine(other ? texts.otherSyntax : texts.syntax);
}

QStringList AnalysisForms::AllSyntaxLines() {
    QStringList lines;
    for (const PageTexts& texts : kPageTexts) {
        lines << SyntaxLine(texts.syntax);
        if (texts.otherSyntax) lines << SyntaxLine(texts.otherSyntax);
    }
    return lines;
}

// Looks a field up by its address, not by its text, so two fields with equal contents stay
// distinct. Null means that no edit was made for that field.
QLineEdit* AnalysisForms::EditOf(const std::string* field) const {
    const auto found = edits_.find(field);
    return found == edits_.end() ? nullptr : found->second;
}

QLineEdit* AnalysisForms::AddText(Form form, const QString& label, std::string& value) {
    QLineEdit* edit = form.Text(label, value);
    // Qt calls slots in the order of connection, so anything that form.Text connected to this
    // signal runs before changed_. The edit is also the context object, which ends the connection
    // when it is destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, edit, changed_);
    return edits_[&value] = edit;
}

QCheckBox* AnalysisForms::AddCheck(Form form, const QString& text, bool& value) {
    QCheckBox* box = form.Check(text, value);
    // A refresher that calls setChecked also sets this off, but only when the state really
    // changes, so the calls die out if changed_ in turn runs Refresh.
    QObject::connect(box, &QCheckBox::toggled, box, changed_);
    return box;
}

void AnalysisForms::Watch(QComboBox* choice) {
    QObject::connect(choice, &QComboBox::currentIndexChanged, choice, changed_);
}

void AnalysisForms::BuildTransient(Form form) {
    TransientFields& fields = fields_.transient;
    AddText(form, "Stop Time:", fields.stopTime);
    AddText(form, "Time to Start Saving Data:", fields.startTime);
    AddText(form, "Maximum Timestep:", fields.maxTimestep);
    AddCheck(form, "Start external DC supply voltages at 0V: ", fields.startup);
    AddCheck(form, "Stop simulating if steady state is detected:", fields.steady);
    QCheckBox* noDiscard =
        AddCheck(form, "Don't reset T=0 when steady state is detected:", fields.noDiscard);
    QCheckBox* step = AddCheck(form, "Step the load current source:", fields.step);
    AddCheck(form, "Skip Initial operating point solution:", fields.uic);
    // `fields` is itself a reference, so the capture refers to the caller's fields and stays valid
    // after this method returns.
    refreshers_.push_back([&fields, noDiscard, step] {
        noDiscard->setChecked(fields.noDiscard);
        // Either way of finding a steady state makes this option meaningful. With only `steady`
        // set, it is enabled and the load step disabled; with neither set, it is disabled and the
        // load step enabled.
        noDiscard->setEnabled(fields.steady || fields.step);
        step->setChecked(fields.step);
        step->setEnabled(!fields.steady);
    });
}

void AnalysisForms::BuildFrequencySweep(Form form, FrequencySweepFields& sweep) {
    Watch(form.Choice("Type of Sweep:", sweep.type, {"Octave", "Decade", "Linear", "List"}));
    QLineEdit* points = AddText(form, "Number of points:", sweep.points);
    ReserveWidestLabel(*points);
    // A braced list is evaluated from left to right, so the start row is added before the stop
    // row.
    const std::array edits = {points, AddText(form, "Start Frequency:", sweep.start),
                              AddText(form, "Stop Frequency:", sweep.stop)};
    // A list sweep has no use for these three rows, so they are disabled but keep their texts for
    // a return to another type.
    refreshers_.push_back([&sweep, points, edits] {
        LabelOf(*points)->setText(ToQString("Number of " + PointsPhrase(sweep.type) + ':'));
        for (QLineEdit* edit : edits)
            EnableRow(*edit, sweep.type != FrequencySweepFields::Type::List);
    });
}

void AnalysisForms::BuildDcSource(const QString& ordinal, DcSweepSource& source,
                                  FieldSet& fieldSet) {
    auto* page = new QWidget;
    sourceTabs_->addTab(page, ordinal + " Source");
    // The tab gets a form of its own on the shared field set, so its fields belong to the same set
    // as those of the surrounding page.
    Form form(*page, fieldSet);
    AddText(form, "Name of " + ordinal + " Source to Sweep:", source.name);
    // Linear comes first here, whereas the frequency sweeps start with Octave, so the two lists
    // must not be merged.
    Watch(form.Choice("Type of Sweep:", source.type, {"Linear", "Octave", "Decade", "List"}));
    const std::array edits = {AddText(form, "Start Value:", source.start),
                              AddText(form, "Stop Value:", source.stop),
                              AddText(form, "Increment:", source.increment)};
    ReserveWidestLabel(*edits.back());
    // Runs once for each source, with that source's own type: a list in the 2nd tab disables its
    // three rows and leaves the 1st tab alone.
    refreshers_.push_back([&source, edits] {
        LabelOf(*edits.back())->setText(IncrementLabel(source.type));
        for (QLineEdit* edit : edits) EnableRow(*edit, source.type != DcSweepSource::Type::List);
    });
}

void AnalysisForms::BuildDc(Form form) {
    // The tabs must exist before BuildDcSource adds to them, and their order has to match the
    // indices of fields_.dc, because Syntax uses the current tab as such an index.
    sourceTabs_ = form.Add({}, new QTabWidget);
    BuildDcSource("1st", fields_.dc[0], form.Fields());
    BuildDcSource("2nd", fields_.dc[1], form.Fields());
    BuildDcSource("3rd", fields_.dc[2], form.Fields());
}

}  // namespace vorna
