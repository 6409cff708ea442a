/*
 * Checks that the names listed for each service class can be reached from Lua as functions, and
 * that a request's script callback may replace itself while it runs. The first test builds one Lua
 * chunk per class from a table of names; the second calls the callback object directly, so no
 * client or server is involved.
 */
#include "../script/ScriptFixture.h"

namespace {

using ServiceBindingTest = script_testing::ScriptTest;

TEST_F(ServiceBindingTest, EveryBoundNameIsThere) {
    // Names are separated by whitespace and neighbouring literals join into one string, so each
    // line that is continued has to end in a space, or two names would fuse. The spelling must be
    // the bound one, as in exitGmae.
    struct {
        const char* cls;
        const char* names;
    } surface[] = {
        {"CCHttpRequest",
         "new new_local delete autorelease setRequestType getRequestType setUrl getUrl setRequestData getRequestData "
         "getRequestDataSize setTag getTag setUserData getUserData getTarget setHeaders getHeaders"},
        {"CCHttpResponse",
         "new new_local delete autorelease getHttpRequest isSucceed getResponseData getResponseHeader getResponseCode "
         "getErrorBuffer setSucceed setResponseData setResponseHeader setResponseCode setErrorBuffer"},
        {"CCHttpClient",
         "getInstance destroyInstance send setTimeoutForConnect getTimeoutForConnect setTimeoutForRead getTimeoutForRead"},
        {"ScriptCallback", "new new_local delete create callback"},
        {"ScriptHttpRequest", "new new_local delete addHeader setHeaderGzipEnable setResponseScriptCallback"},
        {"CCCrypto", "encodeBase64 decodeBase64 MD5 sha1"},
        {"VeskUtils",
         "toLowercase replaceChar mapLocalPath createIntermediateFolders isPathExistent createFolder binarySearch "
         "currentTimeMillis copyFile logFonts string2Int string2UInt utf8_strlen split replace secondToTimeFormat "
         "secondToMinute saveBase64Changepic isHeadImgExist getHeadImg getHeadImgPath componentsCutedByString "
         "keepScreen mapAdd mapDelete getDeviceUID exitGmae MD5Lua getOsVersion getDeviceName getIDFA getIDFV "
         "getNetStatus setDeviceToken getDeviceToken BundleValue"},
        {"WebView",
         "getInstance setBackgroundColor setBackgroundResource addWebViewLogic addWebViewPixel updateURL gotoURL "
         "removeWebView setVisible clearHTTPHeaderField setKeyValueforHTTPHeaderField setRequestListener "
         "stringByEvaluatingJavaScriptFromString scrollEnabled"},
        {"NotifcationHelper", "cancelLocalNotification localNotification"},
    };
    for (auto& c : surface) {
        // Collects the names that are not functions, so one failure lists them all. If the class
        // table itself is absent, indexing it raises an error and the assert ends the test.
        ASSERT_TRUE(run(std::string("local missing = {} for name in ('") + c.names +
                        "'):gmatch('%S+') do if type(" + c.cls +
                        "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                        "result = table.concat(missing, ' ')"));
        EXPECT_EQ(text("result"), "") << c.cls;
    }
    // A missing constant would be nil and make concat fail or shorten the list, so this checks
    // presence as well as value.
    ASSERT_TRUE(run("result = table.concat({CCHttpRequest.kHttpGet, CCHttpRequest.kHttpPost, CCHttpRequest.kHttpPut, "
                    "CCHttpRequest.kHttpDelete, CCHttpRequest.kHttpUnkown}, ',')"));
    EXPECT_EQ(text("result"), "0,1,2,3,4");
}

TEST_F(ServiceBindingTest, ACallbackMayReplaceItselfWhileItRuns) {
    // The inner call drops the callback object whose function is executing, and the forced
    // collection then tries to reclaim that function. Reading tag afterwards shows that the
    // running call survives both. req is global so that the function can reach it by name.
    ASSERT_TRUE(run(R"(
        req = ScriptHttpRequest:new() req:autorelease() req:setTag("self")
        req:setResponseScriptCallback(function(tag)
            req:setResponseScriptCallback(function() end)   -- drops the callback that is running
            collectgarbage()
            ran = tag
        end)
        local resp = CCHttpResponse:new(req) resp:autorelease()
        tolua.cast(req:getTarget(), "ScriptCallback"):callback(nil, resp)
    )"));
    EXPECT_EQ(text("ran"), "self");
}

} // namespace
