/*
 * Serves canned HTTP replies on a loopback port for the client tests. A background thread accepts
 * connections one at a time, reads one request from each, records it under a mutex and sends what
 * the handler returns. The accept loop ends on stop(), when the lifetime runs out or when the
 * connection limit is reached. A reply marked as hanging leaves its connection open until the
 * server ends, so clients can be tested against silence.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

namespace {

using Clock = std::chrono::steady_clock;

// The casts matter because tolower is undefined for negative char values.
bool equalsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns a bound socket that is not yet listening, or -1 with port left untouched.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one; getsockname below reads back which it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Reads until the predicate holds, the peer closes or the deadline passes.
bool readUntil(int fd, std::string& buf, Clock::time_point deadline, const std::function<bool()>& done) {
    char chunk[4096];
    // The predicate is tested before reading, so data that came in with an earlier chunk is enough
    // by itself.
    while (!done()) {
        // Worked out anew on each pass, so a peer that sends slowly cannot stretch the total wait
        // beyond the deadline.
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, left);
        if (r <= 0) return false;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buf.append(chunk, size_t(n));
    }
    return true;
}

void sendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the
        // test process. A send may also take just part of the data, hence the loop.
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += size_t(n);
    }
}

} // namespace

// An absent header and an empty one look the same to the caller.
std::string TestHttpServer::Request::header(const std::string& name) const {
    for (auto& h : headers)
        if (equalsNoCase(h.first, name)) return h.second;
    return "";
}

TestHttpServer::TestHttpServer(Handler handler, int maxConnections, double lifetimeSeconds)
    : _handler(std::move(handler)), _maxConnections(maxConnections), _lifetime(lifetimeSeconds) {
    _listenFd = bindLoopback(_port);
    if (_listenFd >= 0 && ::listen(_listenFd, 16) != 0) {
        ::close(_listenFd);
        _listenFd = -1;
    }
    // Started last, when the port and the listening socket are already set, so the thread sees
    // both and a client can connect as soon as the constructor returns.
    if (_listenFd >= 0) _thread = std::thread([this] { run(); });
}

TestHttpServer::~TestHttpServer() { stop(); }

// May be called again, as the destructor does after an explicit stop: once joined, the thread is
// no longer joinable.
void TestHttpServer::stop() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

void TestHttpServer::run() {
    const auto end = Clock::now() + std::chrono::milliseconds(long(_lifetime * 1000));
    int accepted = 0;
    while (!_stop && Clock::now() < end && accepted < _maxConnections) {
        pollfd p{_listenFd, POLLIN, 0};
        // Waits in slices of 50 ms so that the stop flag and the lifetime are looked at regularly.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++accepted;
        // True means the connection is finished and can be closed. False hands the descriptor to
        // _held, to be closed at the end of run().
        if (serve(fd)) ::close(fd);
        else _held.push_back(fd);
    }
    ::close(_listenFd);
    // Unanswered connections stay open until the end, so the client has to time out.
    while (!_stop && Clock::now() < end && !_held.empty()) ::usleep(20000);
    for (int fd : _held) ::close(fd);
    _held.clear();
}

bool TestHttpServer::serve(int fd) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    std::string buf;
    size_t headerEnd = std::string::npos;
    // The predicate also stores where the header block ends, which the parsing below needs.
    if (!readUntil(fd, buf, deadline, [&] { return (headerEnd = buf.find("\r\n\r\n")) != std::string::npos; }))
        return true;

    Request req;
    size_t lineEnd = buf.find("\r\n");
    std::string requestLine = buf.substr(0, lineEnd);
    // For "GET /hello HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters from
    // position 4.
    size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    // With fewer than two spaces the connection is closed, with nothing recorded and no reply.
    if (sp1 == std::string::npos || sp2 <= sp1) return true;
    req.method = requestLine.substr(0, sp1);
    req.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    for (size_t pos = lineEnd + 2; pos < headerEnd;) {
        // Found for the last header too, because the first line break of the blank-line sequence
        // at headerEnd ends that line.
        size_t eol = buf.find("\r\n", pos);
        std::string line = buf.substr(pos, eol - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            size_t v = line.find_first_not_of(' ', colon + 1);
            req.headers.emplace_back(line.substr(0, colon), v == std::string::npos ? "" : line.substr(v));
        }
        pos = eol + 2;
    }
    // Without a Content-Length the empty string parses as 0, and the body counts as complete at
    // once.
    size_t length = size_t(std::strtoul(req.header("Content-Length").c_str(), nullptr, 10));
    const size_t bodyStart = headerEnd + 4;
    if (!readUntil(fd, buf, deadline, [&] { return buf.size() >= bodyStart + length; })) return true;
    req.body = buf.substr(bodyStart, length);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Recorded before the reply is sent, so a client holding its answer will find the request
        // in requests(). Hanging requests are recorded as well.
        _requests.push_back(req);
    }

    Reply reply = _handler(req);
    if (reply.hang) return false;
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    for (auto& h : reply.headers) out += h + "\r\n";
    // Each connection carries one request, so the client is told not to reuse it.
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    // A HEAD reply announces the length of the body but must not contain it.
    if (req.method != "HEAD") out += reply.body;
    sendAll(fd, out);
    return true;
}

// Takes a port from the kernel and closes the socket without ever listening, so a connection to it
// is refused. Gives 0 if binding failed.
int unusedLoopbackPort() {
    int port = 0;
    int fd = bindLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

} // namespace nettest
