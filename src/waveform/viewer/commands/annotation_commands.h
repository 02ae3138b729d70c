/// The annotation commands of the waveform window: the modes that draw, place and move them, and
/// the dialogs that edit them.
#pragma once

#include <cstddef>

namespace vorna {

class CRawView;
class PlotPane;

class AnnotationCommands {
public:
    explicit AnnotationCommands(CRawView& view);

    void EditAnnotation(PlotPane& pane, std::size_t annotation);
    /// Asks for a text, which then follows the mouse until it is placed.
    void PlaceText();
    /// The look of the annotations yet to be drawn, and the axis that they refer to.
    void EditAnnotationDefaults();
    void LabelCursorPosition();

private:
    CRawView& view_;
};

}  // namespace vorna
