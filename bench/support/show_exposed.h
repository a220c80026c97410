#pragma once
// Shows a widget and lets its window be exposed. Until then Qt draws nothing
// of it, repaint() included, and a benchmark of "drawing included" would
// time no drawing at all.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

namespace dorva::bench {

// False when the window was not exposed within a second.
inline bool ShowExposed(QWidget& widget) {
    widget.show();
    const QDeadlineTimer deadline(1000);
    while (widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The first paint of the shown window, so that it is not timed.
    QCoreApplication::processEvents();
    return true;
}

}  // namespace dorva::bench
