#pragma once
// One running instance per user and profile: the first start takes the profile's name (a
// lock beside the socket, so that of starts at the same moment exactly one does) and then
// listens on a local socket, in a folder only its own user can reach, named after the user
// and the profile; a later start hands its requests ("open(PATH)", "print(PATH)") to it and
// ends, waiting for the socket while the instance that holds the name is still starting.
// Requests travel as texts ended by a zero byte (RequestReader). A request is carried out
// only when the one before it is done: one that arrives while a question of an earlier one
// is up waits for it, and no request reaches back to its socket, which may be gone by then.

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/instance_lock.h"

class QLocalServer;
class QLocalSocket;

namespace lum {

class RequestReader;

class CSingleInstance final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const std::string& request)>;

    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The socket of the user's instance for this profile, in the instance folder.
    static std::string ServerName(const std::string& profilePath);
    // Hands the requests to the instance listening at name; false when none answers.
    static bool HandOver(const std::string& name, const std::vector<std::string>& requests, int timeoutMs = 3000);

    // Takes the name for this instance, unless another one holds it (running, or starting
    // at this moment); true when this one holds it.
    bool TakeName(const std::string& name);
    bool HoldsName() const { return m_nameLock.Held(); }
    // For a start that found the name held: hands the requests over as soon as the holder
    // listens. False when this start is to run after all: the holder ended meanwhile (this
    // one then holds the name), or it did not listen within patienceMs.
    bool HandOverToHolder(const std::string& name, const std::vector<std::string>& requests, int patienceMs = 20000);

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // False when another instance holds the name (or the socket cannot be made); this
    // instance then runs without taking requests.
    bool Listen(const std::string& name);
    void Close();

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket, RequestReader& reader);
    void HandlePending();

    QLocalServer* m_server;
    InstanceLock m_nameLock;
    Handler m_handler;
    std::deque<std::string> m_pending;  // complete requests, oldest first
    bool m_handling = false;            // a request is being carried out
};

}  // namespace lum
