#include "platform/single_instance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QVariant>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/platform_paths.h"

namespace lum {
namespace {

constexpr const char* kBufferProperty = "lumPending";

// FNV-1a, enough to tell profiles apart in a socket name.
std::uint64_t NameHash(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The runtime folder when it is the user's own, else the temporary folder.
std::string SocketFolder() {
    std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!runtime.empty() && ::stat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::getuid())
        return runtime;
    return TempDirectory();
}

// Only processes of this user talk to each other, in either direction.
bool PeerIsThisUser(const QLocalSocket* socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const int fd = static_cast<int>(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::getuid();
}

}  // namespace

CSingleInstance::CSingleInstance(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
}

CSingleInstance::~CSingleInstance() { Close(); }

std::string CSingleInstance::ServerName(const std::string& profilePath) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(profilePath)));
    return SocketFolder() + "/lum-" + std::to_string(::getuid()) + "-" + hash + ".socket";
}

bool CSingleInstance::HandOver(const std::string& name, const std::vector<std::string>& requests,
                               int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QFile::decodeName(name.c_str()));
    if (!socket.waitForConnected(timeoutMs)) return false;
    // A socket in a shared folder may belong to someone else: hand nothing to it.
    if (!PeerIsThisUser(&socket)) return false;
    for (const std::string& request : requests) socket.write(request.c_str(), static_cast<qint64>(request.size() + 1));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) return false;
    }
    socket.disconnectFromServer();
    return true;
}

// With its access options the server makes its socket elsewhere and renames it into place,
// which would silently take the name from a running instance: ask first whether one answers.
bool CSingleInstance::Listen(const std::string& name) {
    const QString serverName = QFile::decodeName(name.c_str());
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(500)) return false;
    // A socket left behind by an instance that ended abnormally answers nobody.
    QLocalServer::removeServer(serverName);
    return m_server->listen(serverName);
}

void CSingleInstance::Close() {
    if (m_server->isListening()) m_server->close();
}

bool CSingleInstance::IsListening() const { return m_server->isListening(); }

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

// The complete requests are taken off the socket at once and carried out from the event
// loop; carrying them out may run message loops (a question about a temporary copy), in
// which the peer goes and its socket is deleted, or further requests arrive: those join
// the queue behind the running one.
void CSingleInstance::OnReadyRead(QLocalSocket* socket) {
    QByteArray pending = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    for (qsizetype end = pending.indexOf('\0'); end >= 0; end = pending.indexOf('\0')) {
        m_pending.push_back(pending.left(end).toStdString());
        pending.remove(0, end + 1);
    }
    socket->setProperty(kBufferProperty, pending);
    // Not from inside the socket's signal: the socket may be deleted in a message loop
    // the request runs, and its signal must not return into a deleted object.
    QMetaObject::invokeMethod(this, &CSingleInstance::HandlePending, Qt::QueuedConnection);
}

void CSingleInstance::HandlePending() {
    if (m_handling) return;
    QPointer<CSingleInstance> alive = this;
    m_handling = true;
    while (alive && !m_pending.empty()) {
        const std::string request = std::move(m_pending.front());
        m_pending.pop_front();
        if (m_handler) m_handler(request);
    }
    if (alive) m_handling = false;
}

}  // namespace lum
