/// Asks which nodes and currents a running simulation is to save.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <string_view>

#include "engine/api/engine_host.h"

class QListWidget;

namespace vorna {

class SelectSavedWaveformsDialog : public QDialog {
public:
    SelectSavedWaveformsDialog(std::vector<SaveNodeEntry> entries, const std::string& note,
                               QWidget& parent);

    /// For a click on the schematic: selects the name, whatever its case, or else toggles it.
    /// False when it is not listed.
    bool SelectName(std::string_view name, bool toggle);

    /// With the selection as it stands.
    std::vector<SaveNodeEntry> Entries() const;

private:
    void OnSelectAll();
    /// Centred over the parent, and wholly on its screen.
    void PlaceOver(const QWidget& parent);

    std::vector<SaveNodeEntry> entries_;
    QListWidget* list_;
    QElapsedTimer sinceSelectAll_;
};

}  // namespace vorna
