/// The status bar of the main frame: a message pane and a pane that names the solver.
#pragma once

#include <QStatusBar>
#include <string>
#include <string_view>

class QLabel;

namespace vorna {

struct ProfileSettings;
enum class Solver;

/// The text with a capital omega for each "ohm" that is a unit: one after " = ", or in brackets.
QString WithOmegaUnits(const QString& text);

/// For the GUI thread only.
class StatusLine : public QStatusBar {
public:
    StatusLine(const ProfileSettings& settings, QWidget* parent);

    /// Shows the text at once, unless the line is held.
    void ShowStatusText(std::string_view text);
    /// The same, but a held hint does not stop it.
    void ShowStatusTextOverHint(std::string_view text);
    /// What was last shown, without the run counter: to be put back after a passing message.
    const std::string& GetStatusText() const { return text_; }

    /// Held by a window whose hint must not be overwritten by the progress of a run.
    void SetHintHold(bool held) { hintHold_ = held; }
    /// Held by the engine while it reports on its own passes.
    void SetEngineHold(bool held) { engineHold_ = held; }

    /// Texts start with "[Run: 2/3] " from now on. Runs count from 1; a count of 0 ends it.
    void SetSteppedRun(int run, int runCount);

    void ShowSolverPane();
    void ShowSolverPaneFor(Solver solver);

    /// The two panes as the user sees them.
    QString ShownText() const;
    QString ShownSolver() const;

private:
    const ProfileSettings& settings_;
    QLabel* message_;
    QLabel* solver_;
    std::string text_;
    std::string runPrefix_;
    bool hintHold_ = false;
    bool engineHold_ = false;
};

}  // namespace vorna
