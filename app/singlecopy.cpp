#include "app/singlecopy.h"

#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr char LockName[] = ".kestrel.lock";
constexpr char ShowRequest[] = "show\n";

}  // namespace

SingleCopy::SingleCopy(const QString& folder) : Folder(QFileInfo(folder).canonicalFilePath())
{
    if (Folder.isEmpty()) Folder = QFileInfo(folder).absoluteFilePath();
    Lock = std::make_unique<QLockFile>(QDir(Folder).filePath(LockName));
    // Only a lock whose process is gone counts as stale, however old it is: a copy may run for days.
    Lock->setStaleLockTime(0);
    Held = Lock->tryLock(0);
}

SingleCopy::~SingleCopy() = default;

QString SingleCopy::ChannelName(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QByteArray key = (canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("kestrel-solitaire-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

void SingleCopy::Listen(std::function<void()> show)
{
    if (!Held) return;
    Server = std::make_unique<QLocalServer>();
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = ChannelName(Folder);
    // A channel left by a copy that crashed would refuse the name; the lock says nobody else owns it.
    QLocalServer::removeServer(name);
    Server->listen(name);
    QObject::connect(Server.get(), &QLocalServer::newConnection, this, [this, show] {
        while (QLocalSocket* s = Server->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, show] {
                if (s->readAll().startsWith("show")) show();
                s->disconnectFromServer();
            });
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

bool SingleCopy::AskFirstToShow() const
{
    QLocalSocket s;
    s.connectToServer(ChannelName(Folder));
    if (!s.waitForConnected(2000)) return false;
    const qint64 size = sizeof ShowRequest - 1;
    bool written = s.write(ShowRequest, size) == size;
    // Everything may have gone out already; then there is nothing left to wait for.
    while (written && s.bytesToWrite() > 0) written = s.waitForBytesWritten(2000);
    // The first copy hangs up once it has read the request.
    s.waitForDisconnected(2000);
    return written;
}
