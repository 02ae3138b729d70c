/// The commands that steer a run, besides Run, Pause and Halt, which the main frame knows.
#pragma once

#include "shell/shell_commands.h"

namespace vorna::cmd {

// These constants only describe commands and carry out nothing themselves. Each gives a label, an
// icon name and a sentence of explanation, in that order; an ampersand in the label precedes its
// shortcut letter.
inline constexpr Command kRestartMarching{"(Re-)&Start", "marching-waveforms",
                                          "Show the waveforms while they are computed"};
// Affects the display only, unlike a pause of the run itself.
inline constexpr Command kPauseMarching{"&Pause", "pause",
                                        "Stop showing new data; the simulation goes on"};
// Goes further than pausing the display: the data so far are lost and the time starts again.
inline constexpr Command kClearWaveforms{"Clear Waveforms", "clear-waveforms",
                                         "Drop the data so far and reset the simulation time"};
// Start and end bound one interval, so the two marks belong together. An empty icon name means
// that a command has none.
inline constexpr Command kMarkEfficiencyStart{"&Mark Start", "",
                                              "Start the efficiency calculation here"};
inline constexpr Command kMarkEfficiencyEnd{"Mark &End", "", "End the efficiency calculation here"};
inline constexpr Command kVisibleTraces{"&Visible Traces", "visible-traces",
                                        "Select the waveforms to plot"};
inline constexpr Command kViewErrorLog{"SPICE Error &Log", "error-log",
                                       "Display the UNIX-style error log from SPICE"};
inline constexpr Command kTurnOffSemiconductorCapacitance{
    "Turn off Semicond. cap.", "", "Simulate semiconductors without their capacitances"};

}  // namespace vorna::cmd
