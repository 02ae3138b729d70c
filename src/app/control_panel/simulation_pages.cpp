/*
 * Each constructor fills its page with controls bound to working copies of the settings, obtained
 * through Option directly or through AddFlags and AddNumbers. The base class then does the
 * storing, resetting and applying, so no page here overrides Apply. What is left is the behaviour
 * between controls: the compression boxes that depend on each other, a box that shows its setting
 * inverted, and a solver list that updates the status display at once.
 */
#include "app/control_panel/simulation_pages.h"

#include <QCheckBox>
#include <QComboBox>

#include "platform/dialogs/messages.h"

namespace vorna {
namespace {

using Engine = EngineOptionDefaults;

constexpr int kLargestWindow = 2000;

/// Second-order compression needs first-order compression, and ASCII files allow neither.
void LinkCompressionControls(QCheckBox* ascii, QCheckBox* first, QCheckBox* second,
                             QWidget* tolerances) {
    // Works out the enabled state afresh from the boxes each time. With ASCII off and first order
    // off, both compression boxes can be used but the tolerances cannot; with ASCII on, all three
    // are disabled.
    const auto enableControls = [=] {
        first->setEnabled(!ascii->isChecked());
        second->setEnabled(!ascii->isChecked());
        tolerances->setEnabled(!ascii->isChecked() && first->isChecked());
    };
    // Sets the initial state, as the signals below arrive only when a box changes.
    enableControls();
    // Uses toggled, which also fires when code changes a box, so the enabled state stays right
    // after a reset to defaults.
    QObject::connect(ascii, &QCheckBox::toggled, ascii, enableControls);
    QObject::connect(first, &QCheckBox::toggled, first, enableControls);

    // Uses clicked, which only a user's action sends, so loading values into the boxes does not
    // make one box alter the other.
    QObject::connect(first, &QCheckBox::clicked, second, [second](bool on) {
        if (!on) second->setChecked(false);
    });
    QObject::connect(second, &QCheckBox::clicked, first, [first](bool on) {
        // Checking the first box from code still sends toggled, which enables the tolerances.
        if (on) first->setChecked(true);
    });
    // Tied to clicked for the same reason: the message must not pop up while the page loads or
    // resets its values.
    QObject::connect(ascii, &QCheckBox::clicked, ascii, [](bool on) {
        if (on)
            ShowMessage(
                "Marching waveforms and compression are not\n supported for ASCII waveform files");
    });
}

}  // namespace

CSimOptFilePage::CSimOptFilePage(AppContext& context) : OptionPage(context, Remembered::None) {
    Form form = Body();
    // Returns the box, so that the three that depend on each other can be linked at the end.
    const auto addFlag = [&](const char* label, bool CompressionSettings::*member) {
        return form.Check(label, Option(Settings().compression, member));
    };
    QCheckBox* ascii = addFlag("ASCII data files:", &CompressionSettings::asciiFiles);
    addFlag("Only compress transient analyses;", &CompressionSettings::transientOnly);
    QCheckBox* first = addFlag("Enable 1st Order Compression:", &CompressionSettings::firstOrder);
    QCheckBox* second = addFlag("Enable 2nd Order Compression:", &CompressionSettings::secondOrder);

    Engine& engine = Settings().engine;
    // The tolerances get a form with a widget of its own, so that one call can enable or disable
    // them together.
    Form tolerances = form.Columns(1).front();
    AddInteger(tolerances, "Window Size(No. of Points):", Option(engine, &Engine::plotWinSize), 1,
               kLargestWindow);
    AddNumbers(tolerances, engine,
               {{"Relative Tolerance:", &Engine::plotRelTol},
                {"Absolute Voltage tolerance[V]:", &Engine::plotVnTol},
                {"Absolute Current tolerance[A]:", &Engine::plotAbsTol}});
    LinkCompressionControls(ascii, first, second, tolerances.Widget());
}

CSimOptSavePage::CSimOptSavePage(AppContext& context) : OptionPage(context, Remembered::Starred) {
    Body().Note("These defaults are used when there is no explicit \".save\" command");
    AddFlags(Body(), Settings().save,
             {{"Save Device Currents[*]", &SaveDefaults::deviceCurrents},
              {"Save Subcircuit Node Voltages[*]", &SaveDefaults::subcircuitNodeVoltages},
              {"Save Subcircuit Device Currents[*]", &SaveDefaults::subcircuitDeviceCurrents},
              {"Don't save Ib(), Ie(), Is(), or Ig()[*]", &SaveDefaults::oneCurrentPerDevice},
              {"Save Internal Device Voltages", &SaveDefaults::internalDeviceVoltages}});
}

// The "[*]" at the end of a label marks a setting that is remembered, as the page's footnote says,
// so a new label has to carry it exactly when its setting is saved.
CSimOptSpicePage::CSimOptSpicePage(AppContext& context) : OptionPage(context, Remembered::Starred) {
    Engine& engine = Settings().engine;
    std::vector<Form> columns = Body().Columns(2);
    Form left = columns[0];
    AddNumbers(left, engine,
               {{"Gmin:", &Engine::gmin},
                {"Abstol:", &Engine::abstol},
                {"Reltol:", &Engine::reltol},
                {"Chgtol:", &Engine::chgtol},
                {"Trtol[*]:", &Engine::trtol},
                {"Volttol:", &Engine::vntol},
                {"Sstol:", &Engine::sstol}});

    Form right = columns[1];
    right.Group("Default Integration Method[*]")
        .Radios(Option(engine, &Engine::method), {"trapezoidal", "modified trap", "Gear"});
    AddSolverChoice(right.Group("Solver[*]"));
    AddFlags(right, engine,
             {{"Noopiter", &Engine::noOpIter}, {"Skip Gmin Stepping", &Engine::skipGminStepping}});
    AddBypassBox(right);
    // Here the whole profile is the group, so the default comes from a newly constructed
    // ProfileSettings.
    AddFlags(right, Settings(), {{"Accept 3K4 as 3.4K[*]", &ProfileSettings::accept3k4Notation}});
}

/// The box shows the inverse of its setting.
void CSimOptSpicePage::AddBypassBox(Form form) {
    // Refers to the working copy, which the functions in options_ keep alive. The lambdas below
    // can therefore hold the reference after this method returns.
    bool& bypass = Option(Settings().engine, &Engine::bypass);
    auto* box = form.Add("", new QCheckBox("No Bypass[*]"));
    // Load and store must both invert. A bypass of true shows an unchecked box, and storing the
    // unchecked box gives true again.
    form.Fields().Add({.widget = box,
                       .load = [box, &bypass] { box->setChecked(!bypass); },
                       .store = [box, &bypass] { bypass = !box->isChecked(); }});
}

// Offers the solver as a list. The choice goes to the working copy like any other, while the
// status display follows it immediately.
void CSimOptSpicePage::AddSolverChoice(Form form) {
    QComboBox* choice =
        form.Choice("", Option(Settings(), &ProfileSettings::solver), {"Normal", "Alternate"});
    // The solver cannot be switched while a run is locked; the state is read once, when the page
    // is built.
    choice->setEnabled(!Context().Hooks().isRunLocked());
    connect(choice, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The position in the list is cast to Solver, so the names above must stay in the order of
        // its enumerators.
        Context().Status().ShowSolverPaneFor(static_cast<Solver>(index));
    });
}

// Draws on two groups, the hacks and the engine options; each list of rows can name members of one
// group only.
CSimOptHackPage::CSimOptHackPage(AppContext& context) : OptionPage(context, Remembered::Starred) {
    HackSettings& hacks = Settings().hacks;
    AddFlags(
        Body(), hacks,
        {{"Latest Convergence Hacks", &HackSettings::latestConvergenceHacks},
         {"Semiconductive Capacitance", &HackSettings::semiconductorCapacitance},
         {"Show Energy Conservation Check Sum[*]", &HackSettings::showCheckSum},
         {"Trade accuracy for convergence for TSTS", &HackSettings::tradeAccuracyForConvergence},
         {"Don't temperature scale JFET Isr[*]", &HackSettings::noJfetIsrTemperatureScaling}});
    AddFlags(Body(), Settings().engine,
             {{"Add GMIN across current sources", &Engine::gminAcrossCurrentSources},
              {"Supply a min. inductor damping if no Rpar is given[*]", &Engine::dampInductors},
              {"Always default inductors to Rser=0", &Engine::idealInductors}});
    AddNumbers(Body(), hacks,
               {{"Gate Current:", &HackSettings::gateCurrent},
                {"Minimum shunt to main capacitance ratio:",
                 &HackSettings::minimumShuntCapacitanceRatio}});
}

}  // namespace vorna
