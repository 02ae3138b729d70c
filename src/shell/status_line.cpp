/*
 * Shows one line of text in the status bar, beside a pane that names the alternate solver.
 * ShowStatusText stops at a hint hold, and ShowStatusTextOverHint, through which it goes on, stops
 * at an engine hold. A text that passes is kept raw in text_, while the label gets it on one line,
 * with omegas if the settings ask for them and with the run counter in front.
 */
#include "shell/status_line.h"

#include <fmt/printf.h>

#include <QLabel>

#include "platform/qt_text.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

constexpr char kAlternateSolver[] = "Alternate";
constexpr int kPaneMargin = 6;

}  // namespace

/// Each "ohm" is judged by the text from the end of the one before it.
QString WithOmegaUnits(const QString& text) {
    const QString ohm = "ohm";
    QString result = text;
    // Once " = " has been seen, every later "ohm" counts as a unit, while brackets are judged anew
    // each time. In "ohmic R = 5ohm" the first stays, as nothing comes before it, and the second
    // becomes an omega.
    bool afterEquals = false;
    for (qsizetype from = 0, at = result.indexOf(ohm); at >= 0; at = result.indexOf(ohm, from)) {
        const QStringView before = QStringView(result).sliced(from, at - from);
        afterEquals = afterEquals || before.contains(u" = ");
        const bool bracketed = before.contains('[') && result.indexOf(']', at) >= 0;
        if (afterEquals || bracketed) {
            result.replace(at, ohm.size(), u'\u03A9');
            from = at + 1;
        } else {
            from = at + ohm.size();
        }
    }
    return result;
}

StatusLine::StatusLine(const ProfileSettings& settings, QWidget* parent)
    : QStatusBar(parent), settings_(settings), message_(new QLabel), solver_(new QLabel) {
    message_->setTextFormat(Qt::PlainText);
    // With its width ignored, a long message cannot force the window to grow.
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message_->setIndent(kPaneMargin);
    addWidget(message_, 1);

    solver_->setAlignment(Qt::AlignCenter);
    // Wide enough for the name even while the pane is empty, so the message pane keeps its width
    // when the solver changes.
    solver_->setMinimumWidth(fontMetrics().horizontalAdvance(kAlternateSolver) + 2 * kPaneMargin);
    addPermanentWidget(solver_);
    ShowSolverPane();
}

void StatusLine::ShowStatusText(std::string_view text) {
    if (!hintHold_) ShowStatusTextOverHint(text);
}

void StatusLine::ShowStatusTextOverHint(std::string_view text) {
    if (engineHold_) return;
    text_ = text;
    QString shown = DisplayText(text_).replace('\n', ' ');
    if (settings_.waveforms.useOmegaForOhm) shown = WithOmegaUnits(shown);
    shown.prepend(ToQString(runPrefix_));
    // The counter is part of the comparison, so the same text is painted again in the next run of
    // a series.
    if (shown == message_->text()) return;
    message_->setText(shown);
    // Paints at once, without waiting for the event loop to come round.
    message_->repaint();
}

void StatusLine::SetSteppedRun(int run, int runCount) {
    // The label is not touched here; the new prefix appears with the next text shown.
    runPrefix_ = runCount > 0 ? fmt::sprintf("[Run: %d/%d] ", run, runCount) : "";
}

void StatusLine::ShowSolverPane() {
    ShowSolverPaneFor(settings_.solver);
}

void StatusLine::ShowSolverPaneFor(Solver solver) {
    solver_->setText(solver == Solver::Alternate ? kAlternateSolver : "");
}

QString StatusLine::ShownText() const {
    return message_->text();
}

QString StatusLine::ShownSolver() const {
    return solver_->text();
}

}  // namespace vorna
