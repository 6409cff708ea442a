#pragma once
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace nettest {

// A TCP peer on 127.0.0.1 (ephemeral port) that accepts one connection and
// runs `behaviour` on it in a thread of its own; the connection is closed when
// the behaviour returns.
class LoopbackPeer {
public:
    explicit LoopbackPeer(std::function<void(int fd)> behaviour, int receiveBuffer = 0)
        : _behaviour(std::move(behaviour)) {
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (receiveBuffer > 0) setsockopt(_listen, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(_listen, reinterpret_cast<sockaddr*>(&a), &n);
        _port = ntohs(a.sin_port);
        listen(_listen, 1);
        _thread = std::thread([this] {
            int fd = accept(_listen, nullptr, nullptr);
            _accepted = true;
            if (fd < 0) return;
            _behaviour(fd);
            close(fd);
        });
    }
    ~LoopbackPeer() {
        // A connection still waiting in the backlog is served before stopping.
        pollfd p{_listen, POLLIN, 0};
        if (poll(&p, 1, 0) == 1)
            for (int i = 0; i < 2000 && !_accepted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        shutdown(_listen, SHUT_RDWR);
        close(_listen);
        if (_thread.joinable()) _thread.join();
    }
    int port() const { return _port; }

    static bool writeAll(int fd, const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    // Reads until `count` bytes arrived or the connection ends.
    static std::string readSome(int fd, size_t count) {
        std::string s;
        char buf[8192];
        while (s.size() < count) {
            ssize_t n = recv(fd, buf, std::min(sizeof buf, count - s.size()), 0);
            if (n <= 0) break;
            s.append(buf, size_t(n));
        }
        return s;
    }

private:
    std::function<void(int)> _behaviour;
    int _listen = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _accepted{false};
};

} // namespace nettest
