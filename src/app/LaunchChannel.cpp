#include "app/LaunchChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "app/SingleInstance.h"

namespace ankora {

namespace {
// Long enough for a path, short enough that nothing else fills memory.
constexpr qint64 kMaxMessage = 64 * 1024;
constexpr int kWaitMs = 3000;
}  // namespace

LaunchChannel::LaunchChannel(const QString& lockFolder, QObject* parent) : QObject(parent) {
    // Named after the lock's folder, which is the user's own: one name per
    // user and lock, and a plain name that local sockets take on every system.
    const QString folder =
        QDir(lockFolder.isEmpty() ? SingleInstance::DefaultFolder() : lockFolder).absolutePath();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256);
    name_ = QStringLiteral("KX-7DB-") + QString::fromLatin1(hash.toHex().left(24));
}

LaunchChannel::~LaunchChannel() = default;

bool LaunchChannel::Listen(std::function<void(const QString&)> received) {
    received_ = std::move(received);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket left under the name is a crashed copy's.
    if (!server_->listen(name_)) {
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &LaunchChannel::Accept);
    return true;
}

void LaunchChannel::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            if (socket->bytesAvailable() > kMaxMessage) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine()) return;
            const QString path = QString::fromUtf8(socket->readLine(kMaxMessage)).trimmed();
            socket->disconnectFromServer();
            if (received_) received_(path);
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read();  // what arrived before the connection was taken
    }
}

bool LaunchChannel::Send(const QString& path) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMs)) return false;
    QByteArray message = path.toUtf8();
    message.replace('\n', ' ');
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWaitMs);
    return true;
}

}  // namespace ankora
