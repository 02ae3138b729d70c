/// A passing notice in the middle of a view, which tells what the program is busy with.
#pragma once

#include <QFrame>
#include <chrono>

namespace vorna {

class BusyWindow : public QFrame {
public:
    /// Appears at once. It deletes itself after `duration`, or with the view.
    BusyWindow(const QString& text, std::chrono::milliseconds duration, QWidget& view);
};

}  // namespace vorna
