#pragma once
// SIGTERM, SIGINT and SIGHUP as events of the user-interface thread. A desktop
// session's logout, Ctrl+C in a terminal and a closed terminal end the client
// as the close of its window does, so the server hears "ODCHOD" and the
// settings are saved; a signal handler can do none of that itself. The
// handler only writes the signal's number into a socket pair, and a
// QSocketNotifier on the other end hands it to the event loop.

#include <QObject>
#include <QSocketNotifier>
#include <array>

namespace dorva {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches the three signals for the life of this object. One object per
    // process: the handlers are the process's.
    explicit TerminationSignals(QObject* parent = nullptr);
    // Gives the three signals their default action again.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the socket pair or a handler could not be set up; the
    // signals then keep their default action.
    bool Installed() const { return installed_; }

signals:
    // One per signal that arrived, on the thread that owns this object.
    void Received(int signal);

private:
    void Drain();

    std::array<int, 2> sockets_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
};

}  // namespace dorva
