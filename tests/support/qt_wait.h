#pragma once
// Waiting in Qt integration tests: let the event loop run until a condition
// holds or the deadline passes.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace dorva::test {

template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace dorva::test
