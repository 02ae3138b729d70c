/// The waveform window's side of its dialogs, by topic: what each dialog is given, and what becomes
/// of its answer.
#pragma once

#include "waveform/viewer/commands/annotation_commands.h"
#include "waveform/viewer/commands/axis_dialog_commands.h"
#include "waveform/viewer/commands/data_commands.h"
#include "waveform/viewer/commands/trace_dialog_commands.h"

namespace vorna {

class DialogCommands {
public:
    explicit DialogCommands(CRawView& view)
        : axes_(view), traces_(view), annotations_(view), data_(view) {}

    AxisDialogCommands& Axes() { return axes_; }
    TraceDialogCommands& Traces() { return traces_; }
    AnnotationCommands& Annotations() { return annotations_; }
    DataCommands& Data() { return data_; }

private:
    AxisDialogCommands axes_;
    TraceDialogCommands traces_;
    AnnotationCommands annotations_;
    DataCommands data_;
};

}  // namespace vorna
