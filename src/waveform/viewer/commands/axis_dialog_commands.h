/// The axis dialogs of the waveform window: what each is given, and what becomes of its answer.
#pragma once

#include <cstddef>

namespace vorna {

class CRawView;
class PlotPane;
struct DataRangeTexts;

class AxisDialogCommands {
public:
    explicit AxisDialogCommands(CRawView& view);

    void EditManualLimits(PlotPane& pane);
    /// Complex data has dialogs of its own for the left and the right axis.
    void EditVerticalAxis(PlotPane& pane, std::size_t axis);
    void EditHorizontalAxis(PlotPane& pane);
    /// The quantity across an X-Y plot, in the expression editor.
    void EditHorizontalQuantity(PlotPane& pane);

private:
    DataRangeTexts DataRange(const PlotPane& pane) const;
    /// A live display holds still while its limits are typed.
    void PauseLiveDisplay();

    CRawView& view_;
};

}  // namespace vorna
