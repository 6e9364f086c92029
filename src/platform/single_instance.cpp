#include "platform/single_instance.h"
#include "platform/path_text.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/instance_folder.h"
#include "platform/request_reader.h"

namespace lum {
namespace {

// How often a start that waits for the instance to listen asks again.
constexpr int kRetryMs = 20;
constexpr int kConnectMs = 200;
// What one read takes off a connection at most.
constexpr qint64 kReadChunk = 64 * 1024;

// FNV-1a, enough to tell profiles apart in a socket name.
std::uint64_t NameHash(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string LockPathOf(const std::string& name) {
    constexpr std::string_view kSuffix = ".socket";
    const std::string_view base = std::string_view(name).ends_with(kSuffix)
                                      ? std::string_view(name).substr(0, name.size() - kSuffix.size())
                                      : std::string_view(name);
    return std::string(base) + ".lock";
}

// Only processes of this user talk to each other, in either direction.
bool PeerIsThisUser(const QLocalSocket* socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const int fd = static_cast<int>(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::getuid();
}

enum class Delivery { NoAnswer, Delivered, Broken };

Delivery Deliver(const std::string& name, const std::vector<std::string>& requests, int timeoutMs) {
    if (name.empty())
        return Delivery::NoAnswer;
    QLocalSocket socket;
    socket.connectToServer(PathText(name));
    if (!socket.waitForConnected(timeoutMs))
        return Delivery::NoAnswer;
    // A socket in a shared folder may belong to someone else: hand nothing to it.
    if (!PeerIsThisUser(&socket))
        return Delivery::Broken;
    for (const std::string& request : requests)
        socket.write(request.c_str(), static_cast<qint64>(request.size() + 1));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return Delivery::Broken;
    }
    socket.disconnectFromServer();
    return Delivery::Delivered;
}

}  // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
}

CSingleInstance::~CSingleInstance() { Close(); }

std::string CSingleInstance::ServerName(const std::string& profilePath) {
    const std::string folder = InstanceFolder();
    if (folder.empty())
        return {};
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(profilePath)));
    return folder + "/lum-" + std::to_string(::getuid()) + "-" + hash + ".socket";
}

bool CSingleInstance::HandOver(const std::string& name, const std::vector<std::string>& requests, int timeoutMs) {
    return Deliver(name, requests, timeoutMs) == Delivery::Delivered;
}

bool CSingleInstance::TakeName(const std::string& name) {
    return !name.empty() && m_nameLock.TryTake(LockPathOf(name));
}

// The holder listens only once its main window is made: until then a connection finds no
// socket, or the socket of a holder that ended abnormally, which answers nobody.
bool CSingleInstance::HandOverToHolder(const std::string& name, const std::vector<std::string>& requests,
                                       int patienceMs) {
    if (name.empty())
        return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        switch (Deliver(name, requests, kConnectMs)) {
        case Delivery::Delivered: return true;
        case Delivery::Broken: return false;
        case Delivery::NoAnswer: break;
        }
        if (TakeName(name) || clock.elapsed() >= patienceMs)
            return false;
        QThread::msleep(kRetryMs);
    }
}

// With its access options the server makes its socket elsewhere and renames it into place,
// which would silently take the name from a running instance: ask first whether one answers
// (a program of an older kind, which took no lock).
bool CSingleInstance::Listen(const std::string& name) {
    if (!TakeName(name))
        return false;
    const QString serverName = PathText(name);
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (!probe.waitForConnected(500)) {
        // A socket left behind by an instance that ended abnormally answers nobody.
        QLocalServer::removeServer(serverName);
        if (m_server->listen(serverName))
            return true;
    }
    // Later starts need not wait for a socket that does not come.
    m_nameLock.Release();
    return false;
}

void CSingleInstance::Close() {
    if (m_server->isListening())
        m_server->close();
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto reader = std::make_shared<RequestReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] { OnReadyRead(socket, *reader); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket, *reader);
    }
}

// The complete requests are taken off the socket at once and carried out from the event
// loop; carrying them out may run message loops (a question about a temporary copy), in
// which the peer goes and its socket is deleted, or further requests arrive: those join
// the queue behind the running one. A connection that sends more than a request can hold
// is dropped; what it completed before stays in the queue.
void CSingleInstance::OnReadyRead(QLocalSocket* socket, RequestReader& reader) {
    std::vector<std::string> requests;
    std::string chunk(static_cast<std::size_t>(kReadChunk), '\0');
    bool refused = reader.Refused();
    while (!refused) {
        const qint64 size = socket->read(chunk.data(), kReadChunk);
        if (size <= 0)
            break;
        refused = !reader.Take(std::string_view(chunk.data(), static_cast<std::size_t>(size)), requests);
    }
    for (std::string& request : requests)
        m_pending.push_back(std::move(request));
    if (refused)
        socket->abort();
    // Not from inside the socket's signal: the socket may be deleted in a message loop
    // the request runs, and its signal must not return into a deleted object.
    if (!m_pending.empty())
        QMetaObject::invokeMethod(this, &CSingleInstance::HandlePending, Qt::QueuedConnection);
}

void CSingleInstance::HandlePending() {
    if (m_handling)
        return;
    QPointer<CSingleInstance> alive = this;
    m_handling = true;
    while (alive && !m_pending.empty()) {
        const std::string request = std::move(m_pending.front());
        m_pending.pop_front();
        if (m_handler)
            m_handler(request);
    }
    if (alive)
        m_handling = false;
}

}  // namespace lum
