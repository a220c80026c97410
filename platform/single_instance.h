#pragma once
// One running copy per program folder. The first copy listens on a local
// socket named after its folder; a later copy started from the same folder
// connects to it, which asks the first copy to show and alert its window, and
// then ends.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace dorva {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);

    // True when a copy runs in this folder for this user: it has now been
    // asked to show itself, and this copy should end. Blocks at most
    // `timeoutMs` on the local connection, before any event loop runs.
    bool AskRunningCopy(int timeoutMs = 1000);

    // Starts answering later copies; a socket left behind by a copy that
    // crashed is taken over. False when the socket cannot be made.
    bool Listen();

    // Stops answering: from now on a later copy starts as if none ran. The
    // closing copy does so before its farewell to the server, which may take
    // seconds, so a start in those seconds is not turned away.
    void Release();

    const QString& SocketName() const { return name_; }

signals:
    // A later copy asked this one to show its window.
    void ShowRequested();

private:
    QString name_;
    QLocalServer server_;
};

}  // namespace dorva
