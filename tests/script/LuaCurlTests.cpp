/*
 * Drives libcurl from Lua against an HTTP server on the loopback interface, covering options,
 * callbacks, transfer info and failures. The fixture starts the server with route as its responder
 * and defines a Lua helper, fetch, through which most requests go. Scripts leave their results in
 * globals, which the C++ side compares with libcurl's own constants. Failures reported by libcurl
 * come back as nil, message and code, while using a closed handle or raising an error in a
 * callback surfaces as a Lua error.
 */
#include "ScriptFixture.h"
#include "engine/net/TestHttpServer.h"
#include <curl/curl.h>

using nettest::TestHttpServer;
using script_testing::ScriptTest;

namespace {

TestHttpServer::Reply route(const TestHttpServer::Request& req) {
    TestHttpServer::Reply r;
    if (req.path == "/hello") {
        r.headers.push_back("Content-Type: text/plain");
        r.headers.push_back("X-Greeting: hi");
        r.body = "hello, world";
    } else if (req.path == "/echo") {
        // Echoes method, body and two headers in one line, so a single string shows what the
        // client really sent. A header that was not sent leaves its place empty.
        r.body = req.method + " " + req.body + " " + req.header("X-One") + "," + req.header("X-Two");
    } else if (req.path == "/big") {
        r.body = std::string(200000, 'x');
    } else {
        r.status = 404;
        r.reason = "Not Found";
        r.body = "no";
    }
    return r;
}

// Scripts drive libcurl through luacurl against a loopback server.
class LuaCurlTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_TRUE(server.ok());
        // base ends in a slash, so scripts pass paths without one: "hello" requests /hello.
        lua_pushstring(L, server.url("/").c_str());
        lua_setglobal(L, "base");
        // fetch(path [, setup]) performs a request and returns the body and perform's results.
        ASSERT_TRUE(run(R"(
            function fetch(path, setup)
                local c = curl.new()
                local parts = {}
                assert(c:setopt(curl.OPT_URL, base .. path) == true)
                c:setopt(curl.OPT_WRITEFUNCTION, function(t, buffer) t[#t + 1] = buffer return #buffer end)
                c:setopt(curl.OPT_WRITEDATA, parts)
                if setup then setup(c) end
                local ok, message, code = c:perform()
                return table.concat(parts), c, ok, message, code
            end
        )"));
    }
    TestHttpServer server{route};
};

TEST_F(LuaCurlTest, OpenerConstantsAndEscaping) {
    // The é is two bytes in UTF-8 and escapes to %C3%A9. Decoding %00 has to keep the zero byte
    // and the "c" after it, so the result cannot be handled as a C string.
    ASSERT_TRUE(run(R"(
        assert(require("luacurl") == curl and type(curl.new) == "function")
        optUrl, optHeaders, optWrite, infoCode, infoType = curl.OPT_URL, curl.OPT_HTTPHEADER,
            curl.OPT_WRITEFUNCTION, curl.INFO_RESPONSE_CODE, curl.INFO_CONTENT_TYPE
        assert(curl.escape("a b&c/é") == "a%20b%26c%2F%C3%A9")
        assert(curl.unescape("a%20b%00c") == "a b\0c")
    )"));
    EXPECT_EQ(number("optUrl"), CURLOPT_URL);
    EXPECT_EQ(number("optHeaders"), CURLOPT_HTTPHEADER);
    EXPECT_EQ(number("optWrite"), CURLOPT_WRITEFUNCTION);
    EXPECT_EQ(number("infoCode"), CURLINFO_RESPONSE_CODE);
    EXPECT_EQ(number("infoType"), CURLINFO_CONTENT_TYPE);
}

TEST_F(LuaCurlTest, GetWithCallbacksAndInfo) {
    ASSERT_TRUE(run(R"(
        local headers = {}
        local body, c, ok = fetch("hello", function(c)
            c:setopt(curl.OPT_HEADERFUNCTION, function(t, line) t[#t + 1] = line return #line end)
            c:setopt(curl.OPT_HEADERDATA, headers)
        end)
        assert(ok == true, "perform failed")
        result = body .. "|" .. c:getinfo(curl.INFO_RESPONSE_CODE) .. "|" .. c:getinfo(curl.INFO_CONTENT_TYPE)
            .. "|" .. tostring(c:getinfo(curl.INFO_EFFECTIVE_URL) == base .. "hello")
            .. "|" .. tostring(table.concat(headers):find("X-Greeting: hi", 1, true) ~= nil)
            .. "|" .. type(c:getinfo(curl.INFO_TOTAL_TIME)) .. "|" .. type(c:getinfo(curl.INFO_COOKIELIST))
        c:close()
        c:close() -- twice is harmless
    )"));
    // The cookie list is a table even though the server set no cookies, so scripts can loop over
    // it without a nil check.
    EXPECT_EQ(text("result"), "hello, world|200|text/plain|true|true|number|table");
}

TEST_F(LuaCurlTest, PostUploadAndStringLists) {
    // OPT_HTTPHEADER accepts its strings either as separate arguments or as one table. In the
    // upload, "up" and "load" make up the 6 bytes announced by OPT_INFILESIZE, and the empty
    // string tells libcurl that the data has ended.
    ASSERT_TRUE(run(R"(
        posted = fetch("echo", function(c)
            assert(c:setopt(curl.OPT_HTTPHEADER, "X-One: 1", "X-Two: 2"))
            c:setopt(curl.OPT_POSTFIELDS, "a=" .. string.rep("b", 3))
            collectgarbage() -- the posted text is libcurl's own copy
        end)
        local chunks = {"up", "load", ""}
        uploaded = fetch("echo", function(c)
            c:setopt(curl.OPT_UPLOAD, 1)
            c:setopt(curl.OPT_INFILESIZE, 6)
            c:setopt(curl.OPT_HTTPHEADER, {"X-One: t"})
            c:setopt(curl.OPT_READFUNCTION, function(list, size)
                assert(size > 0)
                return table.remove(list, 1)
            end)
            c:setopt(curl.OPT_READDATA, chunks)
        end)
    )"));
    EXPECT_EQ(text("posted"), "POST a=bbb 1,2");
    // OPT_UPLOAD makes libcurl send a PUT, and nothing follows the comma because X-Two was not
    // set.
    EXPECT_EQ(text("uploaded"), "PUT upload t,");
}

TEST_F(LuaCurlTest, FailuresComeBackAsNilMessageAndCode) {
    lua_pushinteger(L, nettest::unusedLoopbackPort());
    lua_setglobal(L, "deadPort");
    // row reduces a result to its first value, the type of its second and its third, so the exact
    // message text does not matter. Returning 0 from the write callback claims that no bytes were
    // taken, which libcurl treats as a write error. OPT_NOPROGRESS has to be false or the progress
    // callback would not be called; it then returns 1 to abort once data has arrived.
    ASSERT_TRUE(run(R"(
        local function row(...) return table.concat({tostring(select(1, ...)), type(select(2, ...)), tostring(select(3, ...))}, " ") end
        local c = curl.new()
        c:setopt(curl.OPT_URL, "http://127.0.0.1:" .. deadPort .. "/")
        refused = row(c:perform())
        unknownOption = row(c:setopt(999999, 1))
        unknownInfo = row(c:getinfo(999999))
        c:close()
        closed = select(2, pcall(function() c:perform() end))
        local _, _, ok, msg, code = fetch("hello", function(c)
            c:setopt(curl.OPT_WRITEFUNCTION, function() return 0 end)
        end)
        refusedWrite = row(ok, msg, code)
        local _, _, ok2, msg2, code2 = fetch("big", function(c)
            c:setopt(curl.OPT_NOPROGRESS, false)
            c:setopt(curl.OPT_PROGRESSDATA, "p")
            c:setopt(curl.OPT_PROGRESSFUNCTION, function(d, dltotal, dlnow) assert(d == "p") return dlnow > 0 and 1 or 0 end)
        end)
        aborted = row(ok2, msg2, code2)
        raised = select(2, pcall(fetch, "hello", function(c)
            c:setopt(curl.OPT_WRITEFUNCTION, function() error("stop here") end)
        end))
        local _, c3 = fetch("missing")
        notFound = c3:getinfo(curl.INFO_RESPONSE_CODE)
    )"));
    EXPECT_EQ(text("refused"), "nil string " + std::to_string(CURLE_COULDNT_CONNECT));
    EXPECT_EQ(text("unknownOption"), "nil string " + std::to_string(CURLE_UNKNOWN_OPTION));
    // Only the first ten characters are compared, which leaves the code for an unknown info value
    // open.
    EXPECT_EQ(text("unknownInfo").substr(0, 10), "nil string");
    EXPECT_NE(text("closed").find("attempt to use closed curl object"), std::string::npos) << text("closed");
    EXPECT_EQ(text("refusedWrite"), "nil string " + std::to_string(CURLE_WRITE_ERROR));
    EXPECT_EQ(text("aborted"), "nil string " + std::to_string(CURLE_ABORTED_BY_CALLBACK));
    EXPECT_NE(text("raised").find("stop here"), std::string::npos) << text("raised");
    // A 404 is still a completed transfer for libcurl, so the status has to be read with getinfo
    // and not from perform's results.
    EXPECT_EQ(number("notFound"), 404);
}

} // namespace
