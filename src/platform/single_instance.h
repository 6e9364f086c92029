#pragma once
// One running instance per user and profile: the first start listens on a local socket that
// only its own user can reach, named after the user and the profile; a later start hands
// its requests ("open(PATH)", "print(PATH)") to it and ends. Requests travel as texts ended
// by a zero byte. A request is carried out only when the one before it is done: one that
// arrives while a question of an earlier one is up waits for it, and no request reaches
// back to its socket, which may be gone by then.

#include <QObject>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace lum {

class CSingleInstance final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const std::string& request)>;

    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The socket of the user's instance for this profile, in the user's runtime folder.
    static std::string ServerName(const std::string& profilePath);
    // Hands the requests to the instance listening at name; false when none answers.
    static bool HandOver(const std::string& name, const std::vector<std::string>& requests,
                         int timeoutMs = 3000);

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // False when another instance is listening at name already (or the socket cannot be
    // made); this instance then runs without taking requests.
    bool Listen(const std::string& name);
    void Close();
    bool IsListening() const;

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void HandlePending();

    QLocalServer* m_server;
    Handler m_handler;
    std::deque<std::string> m_pending;  // complete requests, oldest first
    bool m_handling = false;            // a request is being carried out
};

}  // namespace lum
