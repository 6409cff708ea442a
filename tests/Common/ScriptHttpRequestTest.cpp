/*
 * Sends HTTP requests made in Lua to a local test server and checks what their script callbacks
 * receive. The fixture starts the server, whose answers come from route, and defines the Lua
 * helpers get and result; deliverAll then pumps the client on the test's own thread until nothing
 * is pending. Callback arguments land in the Lua table seen under the request's tag, and resultOf
 * reads them back as one string. Further tests follow the lifetime of the Lua functions and call
 * ScriptCallback directly, without the network.
 */
#include "../script/ScriptFixture.h"
#include "TestHttpServer.h"
#include "Common/ScriptCallback.h"
#include "Common/ScriptHttpRequest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/net/HttpClient.h"

#include <chrono>
#include <thread>
#include <zlib.h>

namespace {

using nettest::TestHttpServer;

// Chooses the reply by path alone. /echo repeats method, body and byte count, so "abc" sent by
// POST comes back as "POST abc 3". An unlisted path gives a 404 that still has a body, so the
// tests can see that the text arrives along with the error.
TestHttpServer::Reply route(const TestHttpServer::Request& req) {
    TestHttpServer::Reply r;
    if (req.path == "/hello") {
        r.body = "hello world";
    } else if (req.path == "/echo") {
        r.body = req.method + " " + req.body + " " + std::to_string(req.body.size());
    } else if (req.path == "/zero") {
        // The explicit length keeps the zero byte and what follows it; built from the literal
        // alone, the string would end after "ab".
        r.body = std::string("ab\0cd", 5);
    } else if (req.path == "/headers") {
        int n = 0;
        // Counts the lines instead of just looking one up, because a repeated header is what the
        // gzip test has to detect.
        for (auto& h : req.headers)
            if (h.first == "Accept-Encoding") ++n;
        r.body = std::to_string(n) + " " + req.header("Accept-Encoding");
    } else {
        r.status = 404;
        r.reason = "Not Found";
        r.body = "no such page";
    }
    return r;
}

// The Lua helper result joins argument count, tag, status code, whether the error text is
// non-empty, and body, as in "4|404|404|true|no such page". The count comes from select("#", ...),
// which also counts trailing nils.
class ScriptHttpRequestTest : public script_testing::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        engine::HttpClient::destroyInstance();
        ASSERT_TRUE(server.ok());
        // The base address ends in a slash, so scripts append paths without a leading one.
        lua_pushstring(L, server.url("/").c_str());
        lua_setglobal(L, "base");
        // get(path, tag [, method, body, length]) sends a request whose callback
        // files its four arguments under seen[tag].
        ASSERT_TRUE(run(R"(
            seen = {}
            function get(path, tag, method, body, length)
                local r = ScriptHttpRequest:new()
                r:autorelease()
                r:setUrl(base .. path)
                r:setTag(tag)
                r:setRequestType(method or CCHttpRequest.kHttpGet)
                if body then r:setRequestData(body, length or #body) end
                r:setResponseScriptCallback(function(...) seen[tag] = {...} seen[tag].n = select("#", ...) end)
                CCHttpClient:getInstance():send(r)
                return r
            end
            function result(tag)
                local s = seen[tag]
                if not s then return "none" end
                return s.n .. "|" .. tostring(s[1]) .. "|" .. tostring(s[2]) .. "|" .. tostring(s[3] ~= "") .. "|" .. tostring(s[4])
            end
        )"));
    }
    void TearDown() override {
        // The client goes before the pool is cleared, so whatever it autoreleases on its way out
        // is still collected.
        engine::HttpClient::destroyInstance();
        drainPool();
    }
    static void drainPool() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Runs the callbacks on the calling thread, polling every 5 ms until no request is pending.
    // After 20 seconds it gives up and returns false, so a request that never completes fails the
    // test instead of hanging it. The table seen is not complete until this has returned true.
    bool deliverAll() {
        drainPool(); // the client alone keeps the requests now
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (engine::HttpClient::getInstance()->getPendingCount() && std::chrono::steady_clock::now() < end) {
            engine::HttpClient::getInstance()->dispatchResponseCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Drops what was autoreleased while callbacks ran, so handler counts taken afterwards are
        // not held up by the pool.
        drainPool();
        return engine::HttpClient::getInstance()->getPendingCount() == 0;
    }
    // Passes the string through the Lua global r, overwriting it; a tag whose callback never ran
    // gives "none".
    std::string resultOf(const char* tag) {
        EXPECT_TRUE(run(std::string("r = result('") + tag + "')"));
        return text("r");
    }

    TestHttpServer server{route};
};

TEST_F(ScriptHttpRequestTest, CallbacksGetTagCodeErrorAndBody) {
    // The "refused" request goes to this port. It must still get its callback, with code 0, an
    // error text and an empty body.
    lua_pushinteger(L, nettest::unusedLoopbackPort());
    lua_setglobal(L, "deadPort");
    ASSERT_TRUE(run(R"(
        get("hello", "get")
        get("echo", "post", CCHttpRequest.kHttpPost, "a=1&b=2")
        get("echo", "clamped", CCHttpRequest.kHttpPost, "abc", -1)   -- a length past the string is cut to it
        get("echo", "binary", CCHttpRequest.kHttpPut, "x\0y")
        get("missing", "404")
        get("zero", "zero")
        local r = ScriptHttpRequest:new() r:autorelease()
        r:setUrl("http://127.0.0.1:" .. deadPort .. "/") r:setTag("refused") r:setRequestType(CCHttpRequest.kHttpGet)
        r:setResponseScriptCallback(function(...) seen.refused = {...} seen.refused.n = select("#", ...) end)
        CCHttpClient:getInstance():send(r)
    )"));
    ASSERT_TRUE(deliverAll());
    EXPECT_EQ(resultOf("get"), "4|get|200|false|hello world");
    EXPECT_EQ(resultOf("post"), "4|post|200|false|POST a=1&b=2 7");
    EXPECT_EQ(resultOf("clamped"), "4|clamped|200|false|POST abc 3");
    EXPECT_EQ(resultOf("binary"), "4|binary|200|false|PUT x"); // cut at the echoed zero byte...
    bool sentWhole = false;                                       // ...which the server did get
    // Looks through all recorded requests, so the order of arrival does not matter. The length 3
    // is needed for the comparison to go past the zero byte.
    for (auto& r : server.requests()) sentWhole = sentWhole || r.body == std::string("x\0y", 3);
    EXPECT_TRUE(sentWhole);
    EXPECT_EQ(resultOf("404"), "4|404|404|true|no such page");
    EXPECT_EQ(resultOf("zero"), "4|zero|200|false|ab"); // the body ends at its first zero byte
    EXPECT_EQ(resultOf("refused"), "4|refused|0|true|");
}

TEST_F(ScriptHttpRequestTest, GzipLinesAndHeaderListsReachTheServer) {
    // Each enabling call appends a line, even if an equal one is there. setHeaders replaces the
    // list: two lines go in and addHeader makes three, where appending would have given five. A
    // failing Lua assert makes run return false.
    ASSERT_TRUE(run(R"(
        local r = get("headers", "twice")
        r:setHeaderGzipEnable(true)
        r:setHeaderGzipEnable(false)   -- adds nothing and removes nothing
        r:setHeaderGzipEnable(true)
        local h = r:getHeaders()
        assert(#h == 2 and h[1] == "Accept-Encoding: gzip,deflate" and h[2] == h[1])
        r:setHeaders({h[1], "X-Extra: 1"})
        r:addHeader("Accept-Encoding: identity")
        assert(#r:getHeaders() == 3)
    )"));
    // Headers are read when the client copies the request at send time, so
    // the edits above went into a request already sent: send one more.
    ASSERT_TRUE(run(R"(
        local r = ScriptHttpRequest:new() r:autorelease()
        r:setUrl(base .. "headers") r:setTag("gz") r:setRequestType(CCHttpRequest.kHttpGet)
        r:setHeaderGzipEnable(true) r:setHeaderGzipEnable(true)
        r:setResponseScriptCallback(function(...) seen.gz = {...} seen.gz.n = select("#", ...) end)
        CCHttpClient:getInstance():send(r)
    )"));
    ASSERT_TRUE(deliverAll());
    // The leading 2 is route's count of Accept-Encoding lines, so the equal lines were sent
    // separately and not merged.
    EXPECT_EQ(resultOf("gz"), "4|gz|200|false|2 gzip,deflate");
}

TEST_F(ScriptHttpRequestTest, TheCallbackAndItsFunctionGoWithTheRequest) {
    // The counts below are compared with this baseline, so handlers that already exist do not
    // matter.
    int before = engine->liveHandlerCount();
    ASSERT_TRUE(run(R"(
        local r = get("hello", "first")
        r:setResponseScriptCallback(function(tag) seen.replaced = tag end)   -- the first function is released
        local silent = ScriptHttpRequest:new() silent:autorelease()
        silent:setUrl(base .. "hello") silent:setRequestType(CCHttpRequest.kHttpGet)
        CCHttpClient:getInstance():send(silent)                             -- no callback: completes silently
    )"));
    drainPool();
    // Two functions were set on the first request, but setting the second released the first; the
    // silent request adds none.
    EXPECT_EQ(engine->liveHandlerCount(), before + 1);
    ASSERT_TRUE(deliverAll());
    // The r in the chunk above is local, so the global r is still unset and reads as empty.
    EXPECT_EQ(text("r"), "");
    ASSERT_TRUE(run("r = tostring(seen.first) .. ',' .. tostring(seen.replaced)"));
    // The second function was set after send and yet is the one called: unlike the headers, the
    // callback is not fixed at send time.
    EXPECT_EQ(text("r"), "nil,first");
    EXPECT_EQ(engine->liveHandlerCount(), before);
}

TEST_F(ScriptHttpRequestTest, ACallbackWithoutAFunctionOrResponseDoesNothing) {
    // Handler 0 means there is no Lua function, so the call has to return quietly both with a null
    // response and with a real one.
    engine::RefPtr<VESK::ScriptCallback> none(VESK::ScriptCallback::create(0));
    none->callback(nullptr, nullptr);
    engine::RefPtr<engine::HttpRequest> request(engine::HttpRequest::create());
    engine::RefPtr<engine::HttpResponse> response(engine::autoreleased(new engine::HttpResponse(request.get())));
    none->callback(nullptr, response.get());
    // Records just the number of arguments: all four are passed even for a response that was never
    // filled in.
    ASSERT_TRUE(run("function h(...) calls = select('#', ...) end"));
    engine::RefPtr<VESK::ScriptCallback> some(VESK::ScriptCallback::create(handlerOf("h")));
    some->callback(nullptr, response.get());
    EXPECT_EQ(number("calls"), 4);
    // Also reachable from scripts, as bound.
    ASSERT_TRUE(run(R"(
        local req = CCHttpRequest:new() req:autorelease() req:setTag("t")
        local resp = CCHttpResponse:new(req) resp:autorelease()
        resp:setResponseCode(201) resp:setResponseData("a\0b") resp:setErrorBuffer("e")
        assert(resp:getResponseData() == "a\0b" and resp:getHttpRequest() == req)
        ScriptCallback:create(function(tag, code, err, body) got = tag .. code .. err .. #body end):callback(nil, resp)
    )"));
    // That is tag "t", code 201, error "e" and body length 1. The callback gets the body cut at
    // its zero byte, although getResponseData returned all three bytes.
    EXPECT_EQ(text("got"), "t201e1");
}

} // namespace
