#pragma once
// Waiting in Qt integration tests: let the event loop run until a condition
// holds or the deadline passes. The thread sleeps between events; a 20 ms
// timer wakes it to look at the condition again.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace dorva::test {

template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.start(20);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace dorva::test
