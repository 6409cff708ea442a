#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nettest {

// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port) for client tests. One
// thread serves connections one at a time, one request per connection. It is
// bounded: it accepts at most maxConnections connections and stops by itself
// after lifetimeSeconds, whatever the test does.
class TestHttpServer {
public:
    struct Request {
        std::string method, path, body;
        std::vector<std::pair<std::string, std::string>> headers;
        // Value of the first header of that name (case-insensitive), else "".
        std::string header(const std::string& name) const;
    };
    struct Reply {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::string> headers; // complete lines without CRLF
        std::string body;
        bool hang = false; // read the request, then never answer
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit TestHttpServer(Handler handler, int maxConnections = 32, double lifetimeSeconds = 60);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool ok() const { return _listenFd >= 0; }
    int port() const { return _port; }
    std::string url(const std::string& path) const;
    std::vector<Request> requests() const;
    void stop();

private:
    void run();
    bool serve(int fd); // false when the connection is kept open unanswered

    Handler _handler;
    int _maxConnections;
    double _lifetime;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
    std::vector<int> _held;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed again).
int unusedLoopbackPort();

} // namespace nettest
