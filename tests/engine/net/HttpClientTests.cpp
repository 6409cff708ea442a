/*
 * Sends requests through HttpClient to an in-process loopback server and checks what the callbacks
 * receive. The request helper builds a request whose callback copies the response into seen;
 * callbacks run when dispatchResponseCallbacks is called, either by a waiting loop in the test or
 * by the director's frame. The client is a singleton, so it is destroyed around the tests to keep
 * settings and queued work from leaking between them. Other tests cover reference counts, failures
 * before any HTTP answer, and callbacks that send again or destroy the client.
 */
#include "TestHttpServer.h"
#include "GLFixture.h"
#include "LogCapture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <zlib.h>

namespace {
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using nettest::TestHttpServer;

// Compresses the text with a single deflate call, which works because the output buffer is sized
// for the worst case beforehand.
std::string gzipped(const std::string& text) {
    z_stream z{};
    // A window of 15 bits is zlib's largest; adding 16 makes it write a gzip header and trailer in
    // place of the zlib ones, to match the Content-Encoding the route announces.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(text.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes really written. It has to happen before z is torn down.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Runs on the server's thread. It works from the request alone and touches no fixture state, so it
// needs no lock.
TestHttpServer::Reply route(const TestHttpServer::Request& req) {
    TestHttpServer::Reply r;
    if (req.path == "/hello") {
        r.headers = {"Content-Type: text/plain", "X-Reply: yes"};
        r.body = "hello world";
    } else if (req.path == "/echo") {
        r.body = req.method + " " + req.body;
    } else if (req.path == "/zero") {
        // The length is passed explicitly, because construction from a bare literal would stop at
        // the zero byte and give "ab".
        r.body = std::string("ab\0cd", 5);
    } else if (req.path == "/gzip") {
        r.headers = {"Content-Encoding: gzip"};
        r.body = gzipped("decoded text, decoded text, decoded text");
    } else if (req.path == "/slow") {
        // The server records the request but sends no reply and keeps the connection open, so the
        // client has to time out or be aborted.
        r.hang = true;
    } else {
        r.status = 404;
        r.reason = "Not Found";
        r.body = "no such page";
    }
    return r;
}

// What a callback saw, copied out of the response.
struct Seen {
    std::string tag;
    // Differs from 0, the code a failed transfer reports, so an unfilled record cannot pass for a
    // failure.
    int code = -1;
    bool succeed = false;
    std::string body, headers, error;
    void* userData = nullptr;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpClient::destroyInstance();
        ASSERT_TRUE(server.ok());
    }
    // The client goes first and gives up its references, then the pool releases the autoreleased
    // requests. The callbacks capture the fixture, so the client must be gone before the fixture
    // is.
    void TearDown() override {
        HttpClient::destroyInstance();
        drainPool();
    }
    static void drainPool() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // The request is autoreleased: a test that drains the pool before the answer arrives depends
    // on the client's own reference.
    HttpRequest* request(HttpRequest::HttpRequestType type, const std::string& path, const char* tag = "") {
        HttpRequest* r = HttpRequest::create();
        r->setRequestType(type);
        r->setUrl(server.url(path).c_str());
        r->setTag(tag);
        r->setResponseCallback([this](HttpClient*, HttpResponse* resp) {
            Seen s;
            s.tag = resp->getHttpRequest()->getTag();
            s.code = resp->getResponseCode();
            s.succeed = resp->isSucceed();
            // Copying by iterators keeps zero bytes, which a C string copy would cut off.
            s.body.assign(resp->getResponseData()->begin(), resp->getResponseData()->end());
            s.headers.assign(resp->getResponseHeader()->begin(), resp->getResponseHeader()->end());
            s.error = resp->getErrorBuffer();
            s.userData = resp->getHttpRequest()->getUserData();
            s.thread = std::this_thread::get_id();
            seen.push_back(s);
        });
        return r;
    }

    // Delivers responses as frames would, until n have arrived (bounded wait).
    bool waitForResponses(size_t n) {
        // Callbacks run on the calling thread inside this loop. The 20 seconds bound a broken run;
        // a normal one leaves as soon as enough responses are in.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (seen.size() < n && std::chrono::steady_clock::now() < end) {
            HttpClient::getInstance()->dispatchResponseCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One dispatch can deliver several responses, so more than n may have arrived.
        return seen.size() >= n;
    }

    TestHttpServer server{route};
    std::vector<Seen> seen;
};

TEST_F(HttpClientTest, GetDeliversCodeHeadersBodyAndTagOnTheMainThread) {
    int marker = 0;
    HttpRequest* r = request(HttpRequest::kHttpGet, "/hello", "greeting");
    r->setUserData(&marker);
    HttpClient::getInstance()->send(r);
    // A request counts as pending from send until its callback has been delivered, hence 1 here
    // and 0 at the end.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 1u);
    drainPool(); // the client keeps the request alive on its own

    ASSERT_TRUE(waitForResponses(1));
    const Seen& s = seen[0];
    // The callback ran on the thread that dispatched it, not on one that did the transfer.
    EXPECT_EQ(s.thread, std::this_thread::get_id());
    EXPECT_EQ(s.tag, "greeting");
    EXPECT_EQ(s.code, 200);
    EXPECT_TRUE(s.succeed);
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.body, "hello world");
    EXPECT_NE(s.headers.find("HTTP/1.1 200 OK\r\n"), std::string::npos);
    EXPECT_NE(s.headers.find("X-Reply: yes\r\n"), std::string::npos);
    EXPECT_EQ(s.userData, &marker);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(HttpClientTest, EachMethodSendsItsBodyAndHeaderLinesAndAnswersInOrder) {
    // Five bytes: a, zero, b, 0xff, c. The literal is split because a hex escape takes in as many
    // hex digits as follow, and c would be read as part of it.
    const std::string binary("a\0b\xff" "c", 5);
    struct Case {
        HttpRequest::HttpRequestType type;
        const char* method;
        std::string body;
    };
    // POST and DELETE appear both with and without a body, since an empty body is where methods
    // tend to differ.
    const Case cases[] = {
        {HttpRequest::kHttpGet, "GET", ""},
        {HttpRequest::kHttpPost, "POST", binary},
        {HttpRequest::kHttpPost, "POST", ""},
        {HttpRequest::kHttpPut, "PUT", "put body"},
        {HttpRequest::kHttpDelete, "DELETE", ""},
        {HttpRequest::kHttpDelete, "DELETE", "delete body"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The index serves as tag and as X-Index header, which ties each callback and each
        // recorded request to the case that sent it.
        HttpRequest* r = request(cases[i].type, "/echo", std::to_string(i).c_str());
        r->setRequestData(cases[i].body.data(), unsigned(cases[i].body.size()));
        r->setHeaders({"X-Game: elf", "X-Index: " + std::to_string(i)});
        HttpClient::getInstance()->send(r);
    }
    ASSERT_TRUE(waitForResponses(std::size(cases)));
    auto received = server.requests();
    ASSERT_EQ(received.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].method);
        EXPECT_EQ(seen[i].tag, std::to_string(i)) << "callbacks come in sending order";
        EXPECT_EQ(seen[i].body, std::string(cases[i].method) + " " + cases[i].body);
        EXPECT_EQ(received[i].method, cases[i].method);
        EXPECT_EQ(received[i].body, cases[i].body);
        EXPECT_EQ(received[i].header("X-Game"), "elf");
        EXPECT_EQ(received[i].header("X-Index"), std::to_string(i));
        // header() returns an empty string for an absent line, so no Expect line may be sent. The
        // test server gives no interim reply; it answers once the whole body is in.
        EXPECT_EQ(received[i].header("Expect"), "");
    }
}

TEST_F(HttpClientTest, BodiesKeepZeroBytes) {
    HttpClient::getInstance()->send(request(HttpRequest::kHttpGet, "/zero"));
    ASSERT_TRUE(waitForResponses(1));
    EXPECT_EQ(seen[0].body, std::string("ab\0cd", 5));
}

// An HTTP error still carries its code and body. Failures without an HTTP answer, tested next,
// report code 0.
TEST_F(HttpClientTest, NotFoundIsAFailedResponseWithItsBody) {
    HttpClient::getInstance()->send(request(HttpRequest::kHttpGet, "/nothing-here"));
    ASSERT_TRUE(waitForResponses(1));
    EXPECT_EQ(seen[0].code, 404);
    EXPECT_FALSE(seen[0].succeed);
    EXPECT_NE(seen[0].error, "");
    EXPECT_EQ(seen[0].body, "no such page");
}

TEST_F(HttpClientTest, TransportFailuresArriveAsResponsesWithAnErrorText) {
    // The server leaves /slow unanswered, so this one second decides how long the first case
    // takes.
    HttpClient::getInstance()->setTimeoutForRead(1);
    HttpClient::getInstance()->setTimeoutForConnect(2);
    // The port was bound and closed again, so nothing listens there and the connection is refused.
    const std::string refused = "http://127.0.0.1:" + std::to_string(nettest::unusedLoopbackPort()) + "/";
    struct Case {
        const char* tag;
        std::string url;
        HttpRequest::HttpRequestType type;
    };
    const Case cases[] = {
        {"time-out", server.url("/slow"), HttpRequest::kHttpGet},
        {"refused", refused, HttpRequest::kHttpGet},
        {"bad url", "not a url at all", HttpRequest::kHttpGet},
        {"empty url", "", HttpRequest::kHttpPost},
        {"unknown type", server.url("/hello"), HttpRequest::kHttpUnkown},
    };
    for (auto& c : cases) {
        HttpRequest* r = request(c.type, "/", c.tag);
        // Replaces the address that the helper built from "/".
        r->setUrl(c.url.c_str());
        HttpClient::getInstance()->send(r);
    }
    ASSERT_TRUE(waitForResponses(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].tag);
        EXPECT_EQ(seen[i].tag, cases[i].tag);
        EXPECT_FALSE(seen[i].succeed);
        // The unknown type points at a page that works, so its failure comes from the type and not
        // from the address.
        EXPECT_EQ(seen[i].code, 0);
        EXPECT_NE(seen[i].error, "");
    }
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(seen[0].error.find("imed out"), std::string::npos) << seen[0].error;
}

TEST_F(HttpClientTest, CompressedBodyIsDecodedWhenTheRequestAsksForCompression) {
    HttpRequest* r = request(HttpRequest::kHttpGet, "/gzip");
    // The route compresses its reply whatever the client asks for. This line is what asks for
    // decoding, and it must also reach the server unchanged, as checked below.
    r->setHeaders({"Accept-Encoding: gzip,deflate"});
    HttpClient::getInstance()->send(r);
    ASSERT_TRUE(waitForResponses(1));
    EXPECT_EQ(seen[0].body, "decoded text, decoded text, decoded text");
    EXPECT_EQ(server.requests().at(0).header("Accept-Encoding"), "gzip,deflate");
}

// Derives from Ref so that a request can retain it as the target of a member function callback.
class Receiver : public engine::Ref {
public:
    void onResponse(HttpClient*, HttpResponse* response) {
        codes.push_back(response->getResponseCode());
        url = response->getHttpRequest()->getUrl();
    }
    std::vector<int> codes;
    std::string url;
};

TEST_F(HttpClientTest, TargetSelectorIsCalledAndTheTargetHeldByTheRequest) {
    auto* receiver = new Receiver();
    auto* r = new HttpRequest();
    r->setRequestType(HttpRequest::kHttpGet);
    r->setUrl(server.url("/hello").c_str());
    r->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
    // One reference comes from new and one from the request that now holds the target.
    EXPECT_EQ(receiver->retainCount(), 2u);
    HttpClient::getInstance()->send(r);
    // Changing the request after sending does not redirect the transfer.
    r->setUrl(server.url("/elsewhere").c_str());
    // Gives up the test's own reference; the client's keeps the request alive until delivery.
    r->release();

    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The receiver does not write to seen, so waitForResponses cannot be used here.
    while (receiver->codes.empty() && std::chrono::steady_clock::now() < end) {
        HttpClient::getInstance()->dispatchResponseCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(receiver->codes, std::vector<int>{200});
    // The path is still /hello, so the address was fixed at the time of sending.
    EXPECT_EQ(server.requests().at(0).path, "/hello");
    // Back from 2 to 1: once the callback has run, the request is freed and drops its hold on the
    // target.
    EXPECT_EQ(receiver->retainCount(), 1u) << "the request and its response are gone";
    receiver->release();
}

TEST_F(HttpClientTest, NullRequestIsLoggedAndIgnored) {
    testing_support::LogCapture log;
    HttpClient::getInstance()->send(nullptr);
    EXPECT_TRUE(log.contains("needs a request"));
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsTheTransferAndDropsUndeliveredCallbacks) {
    engine::Director::getInstance(); // lives on; made before counting
    const long liveBefore = engine::Ref::liveObjectCount();
    // Far longer than the test should last, so a destroy that waits for the transfer would be
    // plain to see.
    HttpClient::getInstance()->setTimeoutForRead(120);
    HttpClient::getInstance()->send(request(HttpRequest::kHttpGet, "/slow"));
    HttpClient::getInstance()->send(request(HttpRequest::kHttpGet, "/hello"));
    drainPool();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until the server has recorded /slow, so that the destroy interrupts a transfer in
    // progress and not one still queued.
    while (server.requests().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Just one has arrived: the second request waits its turn behind the unanswered one.
    ASSERT_EQ(server.requests().size(), 1u);

    HttpClient::destroyInstance(); // must not wait out the 120 s
    drainPool();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(engine::Ref::liveObjectCount(), liveBefore) << "requests and responses are released";
}

TEST_F(HttpClientTest, ACallbackMaySendAnotherRequestOrDestroyTheClient) {
    HttpRequest* first = request(HttpRequest::kHttpGet, "/hello", "first");
    // Replaces the helper's callback, so it adds its own entry to seen; waitForResponses counts
    // those entries.
    first->setResponseCallback([this](HttpClient* client, HttpResponse*) {
        seen.emplace_back();
        seen.back().tag = "first";
        // Sent from inside a dispatch. The answer is picked up by a later pass of the waiting
        // loop.
        client->send(request(HttpRequest::kHttpGet, "/echo", "second"));
    });
    HttpClient::getInstance()->send(first);
    ASSERT_TRUE(waitForResponses(2));
    EXPECT_EQ(seen[1].tag, "second");

    HttpRequest* a = request(HttpRequest::kHttpGet, "/hello", "a");
    a->setResponseCallback([this](HttpClient*, HttpResponse*) {
        seen.emplace_back();
        seen.back().tag = "a";
        // Destroys the client in the middle of its own dispatch, while the response for b is ready
        // and undelivered.
        HttpClient::destroyInstance();
    });
    HttpClient::getInstance()->send(a);
    HttpClient::getInstance()->send(request(HttpRequest::kHttpGet, "/hello", "b"));
    // Wait until both are finished so that one dispatch sees them together.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Four in all: first, second, a and b.
    while (server.requests().size() < 4 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The server records a request before it replies, so the count of four does not prove that the
    // last answer is back. The pause gives it time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    HttpClient::getInstance()->dispatchResponseCallbacks();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].tag, "a") << "nothing is delivered by a destroyed client";
}

// Responses reach their callbacks through the director's frames.
class HttpClientFrameTest : public testing_support::GLTest {};

// Nothing here calls dispatchResponseCallbacks, so stepping frames is the only way the callback
// can run.
TEST_F(HttpClientFrameTest, ResponsesAreDeliveredDuringTheFrame) {
    TestHttpServer server{route};
    ASSERT_TRUE(server.ok());
    HttpClient::destroyInstance();
    int delivered = 0;
    HttpRequest* r = HttpRequest::create();
    r->setRequestType(HttpRequest::kHttpGet);
    r->setUrl(server.url("/hello").c_str());
    r->setResponseCallback([&](HttpClient*, HttpResponse* resp) {
        EXPECT_EQ(resp->getResponseCode(), 200);
        ++delivered;
    });
    HttpClient::getInstance()->send(r);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (delivered == 0 && std::chrono::steady_clock::now() < end) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(delivered, 1);
    // The callback refers to a local variable, and this fixture has no teardown of its own for the
    // client, so the client is destroyed before the test returns.
    HttpClient::destroyInstance();
}

} // namespace
