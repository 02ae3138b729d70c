/// A framed picture of one symbol, as large as fits.
#pragma once

#include <QFrame>

#include "schematic/model/model_context.h"

namespace vorna {

struct SymbolDef;

class SymbolPreview : public QFrame {
public:
    explicit SymbolPreview(const ModelContext& model);

    /// Null empties the picture. The symbol must live for as long as it is shown.
    void SetSymbol(const SymbolDef* symbol);

    QSize sizeHint() const override { return {280, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawSymbol(QPainter& painter) const;

    ModelContext model_;
    const SymbolDef* symbol_ = nullptr;
};

}  // namespace vorna
