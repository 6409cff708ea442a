#pragma once
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A small HTTPS server on 127.0.0.1 (ephemeral port) with a self-signed
// certificate made when the server starts. Every request, whatever its path,
// gets "200 OK" with the given body. The certificate names only the given
// subject alternative names ("IP:127.0.0.1", "DNS:other.example") and is
// written as PEM to a temporary file, so a client can be told to trust it.
//
// One thread serves connections one at a time. It is bounded: at most
// maxConnections connections, each handshake and read limited to a few
// seconds, and it stops by itself after lifetimeSeconds.
class TestHttpsServer {
public:
    TestHttpsServer(std::vector<std::string> altNames, std::string body, int maxConnections = 8,
                    double lifetimeSeconds = 60);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // Listening, with its certificate written; else error() says why not.
    bool ok() const { return _listenFd >= 0 && !_certFile.empty(); }
    const std::string& error() const { return _error; }
    int port() const { return _port; }
    std::string url(const std::string& path) const;
    // PEM file holding the server's certificate.
    const std::string& certFile() const { return _certFile; }
    // Requests read after a completed handshake.
    int requestsServed() const { return _served; }
    void stop();

private:
    bool makeIdentity(const std::vector<std::string>& altNames);
    void run();
    void serve(int fd);

    std::string _body;
    int _maxConnections;
    double _lifetime;
    std::string _error;
    std::string _certFile;
    void* _ctx = nullptr; // SSL_CTX, kept opaque so users need no OpenSSL headers
    int _listenFd = -1;
    int _port = 0;
    std::atomic<int> _served{0};
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

} // namespace nettest
