/*
 * Checks that HttpClient verifies the certificate of an HTTPS server, and that naming a
 * certificate file widens trust to that certificate without switching off the other checks. Each
 * case starts a local TLS server with chosen alternative names, sets the client's CA file and
 * makes one GET through the fixture. The outcome shows how the client reported it, while the
 * server's request count shows whether anything was sent to a peer that should have been refused.
 */
#include "TestHttpsServer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <thread>

namespace {
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using nettest::TestHttpsServer;

const char* const kBody = "over tls";

// delivered separates a wait that ran out from a response that reports failure. The code starts at
// -1 because 0 is what a refused connection gives.
struct Outcome {
    bool delivered = false;
    bool succeed = false;
    int code = -1;
    std::string body, error;
};

// Makes the error text comparable whatever its capitals. The lambda takes an unsigned char because
// tolower is undefined for negative values other than EOF.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

class HttpsVerificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroying first means that getInstance below builds a new client, so a CA file set by
        // an earlier test is not carried over.
        HttpClient::destroyInstance();
        // A refused peer fails at once; these only bound a broken run.
        HttpClient::getInstance()->setTimeoutForConnect(5);
        HttpClient::getInstance()->setTimeoutForRead(10);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // One GET, its response delivered as a frame would (bounded wait).
    Outcome get(const std::string& url) {
        // Shared with the callback by value, so the result still exists if the callback runs after
        // get() has given up waiting.
        auto out = std::make_shared<Outcome>();
        HttpRequest* r = HttpRequest::create();
        r->setRequestType(HttpRequest::kHttpGet);
        r->setUrl(url.c_str());
        r->setResponseCallback([out](HttpClient*, HttpResponse* resp) {
            out->delivered = true;
            out->succeed = resp->isSucceed();
            out->code = resp->getResponseCode();
            out->body.assign(resp->getResponseData()->begin(), resp->getResponseData()->end());
            out->error = resp->getErrorBuffer();
        });
        HttpClient::getInstance()->send(r);
        // Longer than the 5 and 10 second limits together, so the client's own time-out should be
        // reported before this wait ends.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!out->delivered && std::chrono::steady_clock::now() < end) {
            HttpClient::getInstance()->dispatchResponseCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return *out;
    }
};

// The same server, first untrusted and then trusted: the refusal is the
// certificate check and nothing else about the connection.
TEST_F(HttpsVerificationTest, SelfSignedServerIsRefusedUntilItsCertificateIsTrusted) {
    TestHttpsServer server({"IP:127.0.0.1"}, kBody);
    ASSERT_TRUE(server.ok()) << server.error();
    EXPECT_STREQ(HttpClient::getInstance()->getCAFile(), "");

    // First attempt, with no CA file set. The name in the certificate matches the address, which
    // leaves the missing trust as the reason for refusal.
    Outcome refused = get(server.url("/data"));
    ASSERT_TRUE(refused.delivered);
    EXPECT_FALSE(refused.succeed);
    EXPECT_EQ(refused.code, 0);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_NE(lower(refused.error).find("certificate"), std::string::npos) << refused.error;
    EXPECT_NE(lower(refused.error).find("self-signed"), std::string::npos) << refused.error;
    // Zero requests show that the refusal came during the handshake, before the request line or
    // headers went out.
    EXPECT_EQ(server.requestsServed(), 0) << "the request reached a peer that was not verified";

    // A self-signed certificate is its own issuer, so this file can serve as the trust anchor for
    // the server.
    HttpClient::getInstance()->setCAFile(server.certFile().c_str());
    Outcome accepted = get(server.url("/data"));
    ASSERT_TRUE(accepted.delivered);
    EXPECT_TRUE(accepted.succeed) << accepted.error;
    EXPECT_EQ(accepted.code, 200);
    EXPECT_EQ(accepted.body, kBody);
    EXPECT_EQ(accepted.error, "");
    // The refused attempt left no trace, so the accepted one is the first request counted.
    EXPECT_EQ(server.requestsServed(), 1);

    // Back to the system roots: refused again.
    HttpClient::getInstance()->setCAFile(nullptr);
    EXPECT_STREQ(HttpClient::getInstance()->getCAFile(), "");
    Outcome again = get(server.url("/data"));
    ASSERT_TRUE(again.delivered);
    EXPECT_FALSE(again.succeed);
    EXPECT_NE(lower(again.error).find("certificate"), std::string::npos) << again.error;
    // Still 1: the trust granted earlier does not live on through a kept connection.
    EXPECT_EQ(server.requestsServed(), 1);
}

// Trusting a certificate file never turns the other checks off.
TEST_F(HttpsVerificationTest, TrustedFileDoesNotExcuseOtherFaults) {
    // Selects which file the client is told to trust: the server's own, that of a second server,
    // or a path that does not exist.
    enum Trust { kOwnCertificate, kAnotherServersCertificate, kMissingFile };
    struct Case {
        const char* name;
        std::vector<std::string> altNames;
        Trust trust;
        std::vector<const char*> errorWords; // all in the error text, any case
    };
    // In the first two cases the certificate is trusted but the name is wrong. The localhost entry
    // does not help, since the URL holds an IP address and a DNS name does not vouch for one. In
    // the last two the name is right and the trust is missing.
    const Case cases[] = {
        {"certificate names another host", {"DNS:other.example"}, kOwnCertificate, {"name", "127.0.0.1"}},
        {"certificate names the host only by a DNS name", {"DNS:localhost"}, kOwnCertificate, {"name", "127.0.0.1"}},
        {"another self-signed certificate is trusted", {"IP:127.0.0.1"}, kAnotherServersCertificate, {"certificate"}},
        {"trusted file does not exist", {"IP:127.0.0.1"}, kMissingFile, {"certificate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpsServer server(c.altNames, kBody);
        ASSERT_TRUE(server.ok()) << server.error();
        // Names the host correctly, so only its being a different certificate matters.
        TestHttpsServer other({"IP:127.0.0.1"}, kBody, 0);
        ASSERT_TRUE(other.ok()) << other.error();

        // The other server stays in scope for the whole case, so its certificate file is there
        // while the client reads it.
        std::string caFile = c.trust == kOwnCertificate             ? server.certFile()
                             : c.trust == kAnotherServersCertificate ? other.certFile()
                                                                     : server.certFile() + ".missing";
        HttpClient::getInstance()->setCAFile(caFile.c_str());
        Outcome o = get(server.url("/data"));
        ASSERT_TRUE(o.delivered);
        EXPECT_FALSE(o.succeed);
        EXPECT_EQ(o.code, 0);
        EXPECT_TRUE(o.body.empty());
        // Checking the words ties the refusal to the expected check; a connection that failed for
        // some other reason would not pass.
        for (const char* word : c.errorWords) EXPECT_NE(lower(o.error).find(word), std::string::npos) << o.error;
        EXPECT_EQ(server.requestsServed(), 0) << "the request reached a peer that was not verified";
    }
}

} // namespace
