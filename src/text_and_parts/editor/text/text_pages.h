/// A text laid out on printed pages, each under a header with a title and its number.
#pragma once

#include <QRect>

#include "text_and_parts/editor/text/line_layout.h"
#include "text_and_parts/library/text/netlist_colorizer.h"

namespace vorna {

class TextPages {
public:
    /// The body is set at 10 points in the face of `displayFont`.
    TextPages(const NetlistColorizer& text, const QFont& displayFont, int tabWidth,
              const QPaintDevice& device, const QRect& page);

    int Count() const;
    void Print(QPainter& painter, int pageIndex, const QString& title) const;

private:
    void PrintHeader(QPainter& painter, int pageIndex, const QString& title) const;

    const NetlistColorizer& text_;
    LineLayout body_;
    QRect page_;
    int bodyTop_;
    int linesPerPage_;
};

}  // namespace vorna
