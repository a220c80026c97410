#include "platform/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace dorva {

namespace {

QString SocketNameFor(const QString& programFolder) {
    // The folder's path can be longer than a socket name may be; its hash is
    // not. The user's id keeps two users of one shared folder apart.
    const QByteArray key = QDir(programFolder).absolutePath().toUtf8() + '\n' +
                           QByteArray::number(static_cast<qulonglong>(::getuid()));
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("dorva-") + QString::fromLatin1(hash);
}

}  // namespace

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent)
    : QObject(parent), name_(SocketNameFor(programFolder)) {
    // Only this user may knock.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            socket->disconnectFromServer();
            socket->deleteLater();
            emit ShowRequested();
        }
    });
}

bool SingleInstance::AskRunningCopy(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    if (server_.listen(name_)) return true;
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
}

void SingleInstance::Release() {
    // Closing also removes the socket's file, so a later copy finds nobody.
    server_.close();
}

}  // namespace dorva
