-- Network: blocks of each flag set echoed by the game's own loopback listener,
-- digests of a fixed text, and an HTTP GET answered by a small Lua responder.
local ui = require("script.showcase.ui")
local socket = require("socket")
local M = {}

local FLAGS = {
    {0x0000, "plain"},
    {0x8000, "zlib"},
    {0x0080, "XXTEA"},
    {0x8080, "zlib + XXTEA"},
}
local TEXT = "The quick brown fox jumps over the lazy dog"

local function row(scene, text, y, color)
    local l = ui.label(text, 22, color or ccc3(220, 230, 255))
    l:setAnchorPoint(ccp(0, 0.5))
    l:setPosition(ccp(60, y))
    scene:addChild(l)
    return l
end

local function hex(s)
    return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end

-- A connected pair on 127.0.0.1: the listener's side echoes, the other is the game's.
local function loopbackPair()
    local listener = assert(socket.bind("127.0.0.1", 0))
    local ip, port = listener:getsockname()
    local client = assert(socket.connect(ip, port))
    listener:settimeout(1)
    local server = assert(listener:accept())
    listener:close()
    client:settimeout(0)
    server:settimeout(0)
    client:set_send_seed(2024) server:set_recv_seed(2024)
    server:set_send_seed(4202) client:set_recv_seed(4202)
    return client, server
end

-- Answers one GET per connection with a short text.
local function httpResponder(body)
    local listener = assert(socket.bind("127.0.0.1", 0))
    listener:settimeout(0)
    local _, port = listener:getsockname()
    local r = {port = port}
    function r.poll()
        local c = listener:accept()
        if not c then return end
        c:settimeout(1)
        local line = c:receive("*l")
        repeat local h = c:receive("*l") until not h or h == ""
        local reply = line and line:match("^GET /hello") and body or "not here"
        c:send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " .. #reply ..
               "\r\nConnection: close\r\n\r\n" .. reply)
        c:close()
    end
    function r.close() listener:close() end
    return r
end

function M.build(app)
    local screen = ui.screen()
    local scene = screen.scene
    ui.title(scene, ui.text("network"))

    row(scene, "blocks echoed by the loopback listener (payload / wire bytes):", 540, ccc3(255, 230, 150))
    local blockRows = {}
    for i, f in ipairs(FLAGS) do
        blockRows[i] = row(scene, string.format("0x%04x %-13s  waiting", f[1], f[2]), 540 - 34 * i)
    end

    row(scene, "digests of \"" .. TEXT .. "\":", 360, ccc3(255, 230, 150))
    row(scene, "MD5   " .. VeskUtils:MD5Lua(TEXT, false), 326)
    row(scene, "SHA-1 " .. hex(CCCrypto:sha1(TEXT, "")), 292)
    local b64 = CCCrypto:encodeBase64("elf" .. string.char(0, 1, 2) .. "vesk")
    row(scene, "Base64 of 10 bytes with zeros: " .. b64:gsub("\n", "") .. "  back: " ..
        #CCCrypto:decodeBase64(b64) .. " bytes", 258)

    row(scene, "HTTP GET from a Lua responder on 127.0.0.1:", 200, ccc3(255, 230, 150))
    local httpRow = row(scene, "waiting", 166)
    local done = row(scene, "", 110, ccc3(150, 240, 160))

    local client, server = loopbackPair()
    local responder = httpResponder("hello from the responder")
    local echoed, answered = 0, false
    local payload = string.rep("elf block ", 40) -- 400 bytes

    local request = ScriptHttpRequest:new()
    request:autorelease()
    request:setUrl("http://127.0.0.1:" .. responder.port .. "/hello")
    request:setRequestType(CCHttpRequest.kHttpGet)
    request:setTag("hello")
    request:setResponseScriptCallback(function(tag, code, err, body)
        httpRow:setString(string.format("%s: %d %s \"%s\"", tag, code, err ~= "" and err or "OK", body))
        answered = true
    end)
    CCHttpClient:getInstance():send(request)

    local sent = {}
    local next = 1
    local driver = CCNode:create()
    scene:addChild(driver)
    driver:scheduleUpdateWithPriorityLua(function()
        responder.poll()
        -- The game sends one block per frame, flag set by flag set.
        if next <= #FLAGS then
            local n = assert(client:send_block(string.format("%d|", next) .. payload, FLAGS[next][1]))
            sent[next] = n
            next = next + 1
        end
        -- The listener side echoes every block with the flags it came with.
        local b = server:recv_block()
        while b do
            local i = tonumber(b:match("^(%d+)|"))
            server:send_block(b, FLAGS[i][1])
            b = server:recv_block_next()
        end
        local e = client:recv_block()
        while e do
            local i = tonumber(e:match("^(%d+)|"))
            blockRows[i]:setString(string.format("0x%04x %-13s  %d / %d  echoed", FLAGS[i][1], FLAGS[i][2], #e, sent[i]))
            echoed = echoed + 1
            e = client:recv_block_next()
        end
        if echoed == #FLAGS and answered and done:getString() == "" then
            done:setString("all done")
            print("[showcase] network: all done")
        end
    end, 0)
    scene:registerScriptHandler(function(event)
        if event == "cleanup" then
            client:close() server:close() responder.close()
        end
    end)
    return screen
end

return M
