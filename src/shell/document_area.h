/// The part of the main frame in which the document windows lie.
#pragma once

#include <QMdiArea>

namespace vorna {

class DocumentArea : public QMdiArea {
public:
    DocumentArea();

protected:
    /// A plain ground with the program's mark on it.
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorna
