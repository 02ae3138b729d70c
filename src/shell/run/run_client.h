/// The window that a run belongs to, as the run controller sees it.
#pragma once

#include "engine/api/engine_host.h"
#include "engine/api/run_request.h"
#include "shell/run/run_kind.h"

class QWidget;

namespace vorna {

/// Everything is called on the GUI thread, in the order in which the engine said it. The engine
/// stands still while it hands over rows or a data set.
class RunClient {
public:
    virtual ~RunClient() = default;

    virtual RunKind Kind() const = 0;
    /// Over which the engine's dialogs appear.
    virtual QWidget& Window() const = 0;

    /// Before the first rows of a transient: how long it will be. 0 for other analyses.
    virtual void SetPlannedSpan(double /*span*/) {}

    // As their namesakes in EngineHost.
    virtual void BeginStep(const std::string& values) = 0;
    virtual void AppendLiveRows(std::span<const double> rows) = 0;
    virtual void DiscardLiveRows() = 0;
    virtual void CloseChartWindow() = 0;
    virtual void BackAnnotate(RawDataset& dataset) = 0;
    virtual void ShowFrequencyResponse(const std::filesystem::path& file,
                                       const std::vector<std::string>& traces) = 0;

    /// The engine's thread has ended and the lock is free. Not called for an abandoned run.
    virtual void OnRunFinished(const RunResult& result) = 0;
};

}  // namespace vorna
