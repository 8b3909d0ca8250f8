#include "system/SingleInstance.h"

#include "files/Folders.h"
#include "system/HandOverMessage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// How long a launch waits for another launch that is starting, and for the running program's
// answer. Generous: a loaded machine starts slowly, and the running program answers from
// whatever it is doing (its dialogs and shows go on serving).
constexpr int kLockWaitMs = 30000;
constexpr int kLockPollMs = 50;
constexpr int kConnectMs = 2000;
constexpr int kAnswerMs = 15000;
// A later launch that connects but does not finish its message in this time is dropped.
constexpr int kReceiveMs = 10000;

QString ToQPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

// The socket calls need a Qt application: a launch that only hands its documents over makes a
// core one for the time it takes, and the program makes its own later.
std::unique_ptr<QCoreApplication> TemporaryCoreApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    static int argc = 1;
    static char arg0[] = "slidaralive";
    static char* argv[] = {arg0, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Whether the peer of a connection runs as this user.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
           && credentials.uid == getuid();
}

} // namespace

std::filesystem::path SingleInstance::DefaultSocketPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // The display and the preferences folder: a program on another display could not show the
    // user the documents, and one with other preferences is another user's as far as it knows.
    QByteArray key = qgetenv("WAYLAND_DISPLAY") + '\n' + qgetenv("DISPLAY") + '\n';
    if (const auto preferences = FolderPathForType(kPreferencesFolderType))
        key += QByteArray::fromStdString(preferences->lexically_normal().native());
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return std::filesystem::path(QFile::encodeName(runtime).toStdString()) / ("slidaralive-" + digest.toStdString());
}

struct SingleInstance::Listener {
    QPointer<QLocalServer> server;
};

SingleInstance::SingleInstance(std::filesystem::path socketPath)
    : mSocketPath(std::move(socketPath)), mListener(std::make_unique<Listener>())
{
}

SingleInstance::~SingleInstance()
{
    delete mListener->server.data(); // removes the socket
    Unlock();
}

SingleInstance::LockResult SingleInstance::Lock()
{
    const std::string lockPath = mSocketPath.native() + ".lock";
    mLockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (mLockFd < 0)
        return LockResult::Unavailable;
    QElapsedTimer waited;
    waited.start();
    // The kernel lets the lock go with its holder, even one that crashed.
    while (::flock(mLockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK || errno == EINTR;
        if (!busy || waited.elapsed() > kLockWaitMs) {
            Unlock();
            return busy ? LockResult::Busy : LockResult::Unavailable;
        }
        QThread::msleep(kLockPollMs);
    }
    return LockResult::Locked;
}

void SingleInstance::Unlock()
{
    if (mLockFd >= 0)
        ::close(mLockFd);
    mLockFd = -1;
}

SingleInstance::Launch SingleInstance::HandOver(const std::vector<std::filesystem::path>& documents)
{
    if (mSocketPath.empty())
        return Launch::First;
    switch (Lock()) {
    case LockResult::Locked: break;
    case LockResult::Busy: return Launch::NoAnswer;
    // No place for the lock: this launch runs a program of its own.
    case LockResult::Unavailable: return Launch::First;
    }
    const std::unique_ptr<QCoreApplication> temporary = TemporaryCoreApplication();
    const Launch launch = SendDocuments(documents);
    if (launch != Launch::First)
        Unlock();
    return launch;
}

SingleInstance::Launch SingleInstance::SendDocuments(const std::vector<std::filesystem::path>& documents) const
{
    QLocalSocket socket;
    socket.connectToServer(ToQPath(mSocketPath));
    // Nothing listens there: no program runs (a socket that a crashed one left is replaced).
    if (!socket.waitForConnected(kConnectMs))
        return Launch::First;
    socket.write(QByteArray::fromStdString(HandOverMessage::Encode(documents)));
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (!answer.contains(HandOverMessage::kReply.data()) && waited.elapsed() < kAnswerMs
           && socket.state() == QLocalSocket::ConnectedState) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(kAnswerMs);
        else if (socket.waitForReadyRead(int(kAnswerMs - waited.elapsed())))
            answer += socket.readAll();
    }
    answer += socket.readAll();
    return answer.startsWith(HandOverMessage::kReply.data()) ? Launch::HandedOver : Launch::NoAnswer;
}

bool SingleInstance::Listen(Receiver receiver)
{
    // Without the lock, the socket there may be a running program's.
    if (mLockFd < 0)
        return false;
    mReceiver = std::move(receiver);
    // It goes with the Qt application at the latest (and the socket with it).
    mListener->server = new QLocalServer(QCoreApplication::instance());
    mListener->server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only a socket that nobody answers on is left here while the lock is held.
    QLocalServer::removeServer(ToQPath(mSocketPath));
    const bool listening = mListener->server->listen(ToQPath(mSocketPath));
    Unlock();
    if (!listening) {
        std::fprintf(stderr, "SlidaraLive: later launches cannot reach this one (%s).\n",
                     qPrintable(mListener->server->errorString()));
        delete mListener->server.data();
        return false;
    }
    QObject::connect(mListener->server, &QLocalServer::newConnection, mListener->server, [this] { TakeConnections(); });
    return true;
}

void SingleInstance::TakeConnections()
{
    while (QLocalSocket* socket = mListener->server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        Serve(socket);
    }
}

void SingleInstance::Serve(QLocalSocket* socket)
{
    QTimer::singleShot(kReceiveMs, socket, [socket] { socket->abort(); });
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
        *received += socket->readAll();
        std::vector<std::filesystem::path> documents;
        switch (HandOverMessage::Decode(std::string_view(received->constData(), std::size_t(received->size())),
                                        documents)) {
        case HandOverMessage::Status::Incomplete: return;
        case HandOverMessage::Status::Malformed: socket->abort(); return;
        case HandOverMessage::Status::Complete: break;
        }
        received->clear();
        socket->write(HandOverMessage::kReply.data(), qint64(HandOverMessage::kReply.size()));
        socket->disconnectFromServer();
        mReceiver(documents);
    });
}
