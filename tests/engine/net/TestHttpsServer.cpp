/*
 * Answers HTTPS requests on loopback with one fixed body, using a key and self-signed certificate
 * generated in the constructor. The constructor makes the identity, then the listening socket, and
 * starts the thread last; a failure on the way sets _error and leaves no thread. run() accepts
 * connections and passes each to serve(), which does one handshake, one request and one reply. The
 * worker reads _ctx, _body and _listenFd without a lock, so they must stay unchanged until stop()
 * has joined it; _stop and _served are atomic because both threads use them.
 */
#include "TestHttpsServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace nettest {

namespace {

using Clock = std::chrono::steady_clock;

// Reports the oldest queued OpenSSL error and drops the rest, so a later failure cannot show a
// stale reason. With an empty queue the result is just the given text.
std::string lastSslError(const char* what) {
    char text[256] = {0};
    unsigned long code = ERR_get_error();
    if (code) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return std::string(what) + (code ? std::string(": ") + text : std::string());
}

// Passes the certificate as both issuer and subject, since it signs itself. The "hash" key
// identifier is computed from its public key, so the key must be set before this is called.
bool addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) return false;
    // The certificate stores its own copy, so the extension is freed whether or not adding it
    // worked.
    bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return added;
}

// Distinct per certificate, so two servers in one test never look alike.
long nextSerial() {
    // The counter separates certificates within a process, the process id those of processes
    // running together: the first one in process 1000 gets 1000 * 65536 + 1 = 65536001.
    static std::atomic<long> counter{0};
    return (long(::getpid()) << 16) + (++counter);
}

} // namespace

TestHttpsServer::TestHttpsServer(std::vector<std::string> altNames, std::string body, int maxConnections,
                                 double lifetimeSeconds)
    : _body(std::move(body)), _maxConnections(maxConnections), _lifetime(lifetimeSeconds) {
    if (!makeIdentity(altNames)) return;

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname() then overwrites addr with the real port, which
    // _port is read from.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(fd, 16) != 0) {
        _error = "cannot listen on 127.0.0.1";
        if (fd >= 0) ::close(fd);
        return;
    }
    // Listening before the constructor returns: clients may connect at once.
    _listenFd = fd;
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { run(); });
}

TestHttpsServer::~TestHttpsServer() {
    // The worker uses the socket and the context, so it must be joined before either is released.
    stop();
    if (_listenFd >= 0) ::close(_listenFd);
    if (!_certFile.empty()) ::unlink(_certFile.c_str());
    SSL_CTX_free(static_cast<SSL_CTX*>(_ctx));
}

// May be called repeatedly. An idle worker notices the flag within about 50 ms, but one inside
// serve() finishes that connection first.
void TestHttpsServer::stop() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
}

std::string TestHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

bool TestHttpsServer::makeIdentity(const std::vector<std::string>& altNames) {
    if (altNames.empty()) {
        _error = "a certificate needs at least one name";
        return false;
    }
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    bool made = key && cert && ctx;
    if (made) {
        // The common name repeats the first alternative name without its "IP:"/"DNS:" prefix.
        const std::string& first = altNames.front();
        std::string commonName = first.substr(first.find(':') + 1);
        std::string alt;
        for (auto& name : altNames) alt += (alt.empty() ? "" : ",") + name;

        X509_NAME* subject = X509_get_subject_name(cert);
        // The order matters: the issuer is copied from the finished subject, the key precedes its
        // hash, and signing follows every change because the signature covers them. Version value
        // 2 means X.509 v3, which extensions require.
        made = X509_set_version(cert, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(cert), nextSerial()) == 1 &&
               X509_gmtime_adj(X509_getm_notBefore(cert), -3600) && X509_gmtime_adj(X509_getm_notAfter(cert), 86400) &&
               X509_set_pubkey(cert, key) == 1 &&
               X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1 &&
               X509_set_issuer_name(cert, subject) == 1 &&
               addExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
               addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
               addExtension(cert, NID_subject_key_identifier, "hash") &&
               addExtension(cert, NID_subject_alt_name, alt) && X509_sign(cert, key, EVP_sha256()) > 0 &&
               SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1 &&
               SSL_CTX_check_private_key(ctx) == 1;
        if (!made) _error = lastSslError("cannot make the certificate");
    } else {
        _error = lastSslError("cannot create a key");
    }

    if (made) {
        char path[] = "/tmp/engine-https-cert-XXXXXX.pem";
        int fd = ::mkstemps(path, 4);
        FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
        if (!file && fd >= 0) ::close(fd);
        bool written = file && PEM_write_X509(file, cert) == 1;
        // Closing flushes buffered data and can fail too, so it counts towards success; it stands
        // first so that it runs even after a failed write.
        if (file) written = std::fclose(file) == 0 && written;
        if (fd >= 0 && !written) ::unlink(path);
        if (written) _certFile = path;
        else _error = "cannot write the certificate file";
        made = written;
    }

    // The context holds its own references to certificate and key, so the local ones are dropped
    // on every path.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (made) _ctx = ctx;
    else SSL_CTX_free(ctx);
    return made;
}

void TestHttpsServer::run() {
    // A client that hangs up early must not kill the test with SIGPIPE; blocked
    // here, the write just fails.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    const auto end = Clock::now() + std::chrono::milliseconds(long(_lifetime * 1000));
    int accepted = 0;
    while (!_stop && Clock::now() < end && accepted < _maxConnections) {
        pollfd p{_listenFd, POLLIN, 0};
        // The short timeout brings the loop back to check _stop and the deadline when no client
        // comes.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++accepted;
        serve(fd);
        ::close(fd);
    }
    ERR_clear_error();
}

void TestHttpsServer::serve(int fd) {
    // Bounds the handshake and every read and write on a blocking socket.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);

    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_ctx));
    if (!ssl) return;
    SSL_set_fd(ssl, fd);
    // A client that refuses the certificate aborts the handshake here.
    if (SSL_accept(ssl) == 1) {
        std::string request;
        char chunk[4096];
        // Stops at the blank line after the headers; a request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            int n = SSL_read(ssl, chunk, sizeof chunk);
            if (n <= 0) break;
            request.append(chunk, size_t(n));
        }
        if (request.find("\r\n\r\n") != std::string::npos) {
            // Counted before replying, so a client that has its answer already finds it in
            // requestsServed().
            ++_served;
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                std::to_string(_body.size()) + "\r\nConnection: close\r\n\r\n" + _body;
            if (SSL_write(ssl, reply.data(), int(reply.size())) > 0) SSL_shutdown(ssl);
        }
    }
    SSL_free(ssl);
    ERR_clear_error();
}

} // namespace nettest
