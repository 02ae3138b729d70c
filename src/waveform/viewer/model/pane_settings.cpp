/*
 * Keeps annotations in drawing order by inserting with a binary search, which needs the list
 * already sorted.
 */
#include "waveform/viewer/model/pane_settings.h"

#include <algorithm>

namespace vorna {

void PaneSettings::InsertAnnotation(PlotAnnotation annotation) {
    const auto place =
        std::ranges::upper_bound(annotations, annotation.kind, {}, &PlotAnnotation::kind);
    annotations.insert(place, std::move(annotation));
}

}  // namespace vorna
