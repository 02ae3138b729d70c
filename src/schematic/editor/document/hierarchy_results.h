/// The results of the last run, which all open sheets of one hierarchy share.
#pragma once

#include <QPointer>
#include <memory>

#include "platform/documents/document.h"

namespace vorna {

class RawDataset;

class HierarchyResults {
public:
    ~HierarchyResults() { QObject::disconnect(onClosing_); }

    /// The bound waveform document; null from the moment it closes.
    Document* Waveforms() const { return waveforms_; }
    void SetWaveforms(Document* waveforms) {
        QObject::disconnect(onClosing_);
        waveforms_ = waveforms;
        if (!waveforms) return;
        onClosing_ =
            QObject::connect(waveforms, &Document::Closing, [this] { waveforms_.clear(); });
    }

    /// Of a run that has nothing to plot; may be null.
    std::shared_ptr<RawDataset> operatingPoint;

private:
    QPointer<Document> waveforms_;
    QMetaObject::Connection onClosing_;
};

}  // namespace vorna
